#pragma once

#include <QColor>
#include <QIcon>

// A small calendar page, drawn rather than taken from a font: the window's font has no calendar sign.
QIcon calendar_icon(const QColor& colour);
