#pragma once

#include "storage/market_records.h"

#include <QCollator>
#include <QString>
#include <optional>
#include <vector>

enum class SiralamaAnahtari { Domain, Uzanti, Kategori, Fiyat };

// A price as a whole number within 32 bits; nothing for any other text ("12.5", "call me", "").
std::optional<qint32> fiyat_sayisi(const QString& fiyat);

// Sorts the offers by one key. Text keys follow `collator` (the interface language's order). Prices
// compare as whole numbers; prices that are not whole numbers come after all others, among
// themselves in text order. Descending is the exact reverse of that order. Equal keys may end in any
// order.
void sort_offers(std::vector<domainListesi>& offers, SiralamaAnahtari key, bool descending,
                 const QCollator& collator);
