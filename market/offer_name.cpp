#include "market/offer_name.h"

std::optional<OfferName> split_offer_name(const QString& name) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return std::nullopt;
    return OfferName{name.left(dot), name.mid(dot + 1)};
}
