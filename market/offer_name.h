#pragma once

#include <QString>
#include <optional>

// An offered name as the market keeps it: the registrable label and the public suffix under it, in
// the stored form ("ornek.com.tr" is "ornek" + "com.tr", "пример.рф" is "xn--e1afmkfd" + "xn--p1ai").
struct OfferName {
    QString domain;
    QString uzanti;
};

// Nothing when the name is not itself a registrable domain ("shop.ornek.com.tr", "co.uk",
// "localhost"): the market cannot hold it.
std::optional<OfferName> split_offer_name(const QString& name);

// The name a withdrawal sends: as an offer splits it, or, for a name that an earlier version offered
// split at its first dot, split so again, so that the offer can still be taken back.
std::optional<OfferName> withdrawal_name(const QString& name);
