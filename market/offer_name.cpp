/*
 * Splits names into label and suffix; only withdrawals fall back to the first dot.
 */
#include "market/offer_name.h"

#include "names/registrable_name.h"

std::optional<OfferName> split_offer_name(const QString& name) {
    const auto split = split_at_suffix(name);
    if (!split)
        return std::nullopt;
    return OfferName{split->label, split->suffix};
}

std::optional<OfferName> withdrawal_name(const QString& name) {
    if (auto split = split_offer_name(name))
        return split;
    // "shop.ornek.com" becomes "shop" + "ornek.com"; without a dot, or with the first one at
    // either end, there is nothing.
    const qsizetype dot = name.indexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return std::nullopt;
    return OfferName{name.left(dot), name.mid(dot + 1)};
}
