#pragma once

#include <QString>

// True when `ascii` (lower-case, A-labels) is a public suffix under which names are registered
// ("com", "com.tr", "co.uk", "bar.ck" by the wildcard "*.ck"; not "www.ck", an exception). The
// registries' own section of the list only: "blogspot.com" is a name in .com, not a registry.
// The list is the system's copy, read once (the newer of the installed file and the copy built
// into libpsl); without either, the last label alone counts as the suffix.
bool is_public_suffix(const QString& ascii);
