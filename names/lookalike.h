#pragma once

#include <QString>

// True when a label (in Unicode) could pass for another name: letters of two scripts mixed
// ("pаypal" with a Cyrillic "а"), digits of two systems, invisible or stacked marks. vade-server
// refuses the same names with the same test, so the app refuses them before anything is sent.
bool looks_deceptive(const QString& unicode_label);
