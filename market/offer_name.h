#pragma once

#include <QString>
#include <optional>

// An offered name as the market keeps it: the first label, and everything after the first dot as the
// extension ("ornek.com.tr" is "ornek" + "com.tr").
struct OfferName {
    QString domain;
    QString uzanti;
};

// Nothing when the name has no dot, or nothing before or after it: the market cannot hold it.
std::optional<OfferName> split_offer_name(const QString& name);
