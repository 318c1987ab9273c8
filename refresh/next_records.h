#pragma once

#include "storage/hizmet_tablosu.h"
#include "storage/record_list.h"
#include "storage/yenileme_durumu.h"

#include <QtGlobal>
#include <unordered_map>
#include <vector>

namespace yenileme {

using Durumlar = std::unordered_map<int, YenilemeDurumu>;

inline constexpr qint64 kGun = 24 * 60 * 60;
// A name that got no usable answer is asked again only after this long, so that it cannot hold up
// the others.
inline constexpr qint64 kYenidenSor = 60 * 60;
// Records this close to their expiry, or past it, go first.
inline constexpr int kAcilGun = 45;

// Whether `kayit` is due at `simdi` (seconds since 1970 UTC): a domain whose dates were not typed by
// hand, last confirmed more than a day ago and not asked within the hour.
bool yenilenmeli(const hizmetTablosu& kayit, const YenilemeDurumu* durum, qint64 simdi);

// The IDs of at most `en_cok` records due, in the order to ask for them: those within `kAcilGun` days
// of expiry first, then the oldest confirmation first (never confirmed before all others), then by ID.
std::vector<int> siradakiler(const RecordList& kayitlar, const Durumlar& durumlar, qint64 simdi,
                             std::size_t en_cok);

} // namespace yenileme
