#pragma once

#include <QString>
#include <optional>

// The name a lookup asks about: the registrable domain of what the user typed, in both forms.
struct RegistrableName {
    QString ascii; // as stored and sent ("example.co.uk", "xn--e1afmkfd.xn--p1ai")
    QString shown; // as shown ("пример.рф")
};

enum class NameFault {
    None,
    Invalid,    // no host name in the text
    OnlySuffix, // a public suffix itself ("co.uk"): nothing under it to register
    Lookalike,  // a label could pass for another name
};

struct NameReading {
    std::optional<RegistrableName> name;
    NameFault fault = NameFault::None;
};

// Reduces what a user typed to the registrable domain: surrounding blanks, a scheme, a user, a
// port, a path, a query and the root's trailing dot are dropped, capitals lowered, international
// labels turned into A-labels, and the labels in front of the registrable domain dropped by the
// Public Suffix List ("https://www.Example.co.uk:8080/x" is "example.co.uk").
NameReading registrable_name(const QString& typed);

// An offered name in the market: its registrable label and the public suffix under it, both in the
// stored form ("example.com.tr" is "example" + "com.tr"). Nothing for a name that is not itself a
// registrable domain ("shop.example.com.tr", "co.uk"), nor for one that is no plain name.
struct SuffixSplit {
    QString label;
    QString suffix;
};
std::optional<SuffixSplit> split_at_suffix(const QString& name);
