#pragma once

#include "lookup/whois_answer.h"
#include "shell/displayed_values.h"

#include <QDate>
#include <QString>
#include <optional>

// What a multi-domain add makes of one name's answer: the values cut from it and the days left, and
// the reason to list it instead of saving it (none: save it).
struct DomainKarari {
    std::optional<WhoisValues> values;
    int kalangunsayisi = 0;
    std::optional<EklenmemeSebebi> sebep;
    // Registered, but its registry publishes no expiry: `values` has the registrar and the creation
    // date (if given) and an empty expiry, for the user to date by hand.
    bool tarihsiz = false;
    bool kaydedilir() const { return !sebep; }
};

// An answer that cannot be cut (no expiry label, or a form the cutter refuses) is a name without a
// record, unless it says the registry publishes no expiry; one whose expiry is 3 days away or less
// has too little time left.
DomainKarari domain_karari(const QString& answer, QDate today);
