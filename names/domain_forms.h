#pragma once

#include <QString>
#include <QStringList>

// The one form a domain is stored, looked up and sent in, as registries answer for it: lower case,
// every label in ASCII, an international one as its A-label ("xn--e1afmkfd.xn--p1ai"). Mapped as
// registries map it (UTS 46, not transitional: "ß" stays). Empty when the text is no host name:
// a label empty, longer than 63 characters, outside letters, digits and hyphens, or with a hyphen
// at either end; and for the capital dotted "İ", which maps to "i" and a combining dot no user means.
QString ascii_form(const QString& name);

// What a user reads: every A-label in Unicode ("пример.рф"), unless a label could pass for another
// name, which then shows as it is stored. Any other text is returned as it is.
QString shown_form(const QString& name);
