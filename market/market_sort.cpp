/*
 * Sorts offers without moving them during the comparisons: one key per offer is worked out first,
 * then a vector of indices is sorted by those keys, and last the offers are moved into a new
 * vector in that order. Until that move, keys and offers must keep matching positions.
 */
#include "market/market_sort.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

namespace {

const QString& text_key(const domainListesi& offer, SiralamaAnahtari key) {
    switch (key) {
    case SiralamaAnahtari::Domain:
        return offer.domain;
    case SiralamaAnahtari::Uzanti:
        return offer.uzanti;
    case SiralamaAnahtari::Kategori:
        return offer.kategori;
    case SiralamaAnahtari::Fiyat:
        break;
    }
    return offer.fiyat;
}

// One record's key, worked out once: a sort of 10,000 offers compares about 140,000 times, and a
// collation sort key compares as bytes.
struct Key {
    std::optional<qint32> number;
    QCollatorSortKey text;
};

bool before(const Key& a, const Key& b) {
    if (a.number && b.number)
        return *a.number < *b.number;
    // At least one number is missing here, so unequal means that exactly one side has one.
    // Ascending prices thus run "9", "10", "call me".
    if (a.number != b.number)
        return a.number.has_value(); // whole numbers first
    return a.text.compare(b.text) < 0;
}

} // namespace

std::optional<qint32> fiyat_sayisi(const QString& fiyat) {
    bool ok = false;
    // Too large a number counts as text as well: "2147483648" gives nothing, " 15 " gives 15.
    const int value = fiyat.trimmed().toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

void sort_offers(std::vector<domainListesi>& offers, SiralamaAnahtari key, bool descending,
                 const QCollator& collator) {
    std::vector<Key> keys;
    keys.reserve(offers.size());
    for (const domainListesi& offer : offers) {
        std::optional<qint32> number;
        if (key == SiralamaAnahtari::Fiyat)
            number = fiyat_sayisi(offer.fiyat);
        // A whole number needs no text key; the empty one keeps the vector uniform.
        keys.push_back(Key{number, collator.sortKey(number ? QString() : text_key(offer, key))});
    }
    std::vector<std::size_t> order(offers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Descending swaps the arguments instead of negating the result: a negated comparison would be
    // true for equal keys, which std::sort does not allow.
    if (descending)
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return before(keys[b], keys[a]); });
    else
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return before(keys[a], keys[b]); });

    std::vector<domainListesi> sorted;
    sorted.reserve(offers.size());
    // Each index occurs once in order, so no offer is moved from twice.
    for (std::size_t i : order)
        sorted.push_back(std::move(offers[i]));
    offers = std::move(sorted);
}
