#pragma once

#include "shell/displayed_values.h"
#include "shell/refresh_lines.h"
#include "storage/hizmet_tablosu.h"
#include "storage/yenileme_durumu.h"

#include <QString>
#include <array>

namespace yenileme {

// The detail panel's words for the registry status, lines `refresh_lines::kActive` onwards in order.
using DurumSozleri = std::array<QString, refresh_lines::kPanelWordCount>;

// Pending delete lasts five days at the registries that report it: a name in redemption can be
// restored until that many days before its deletion date.
inline constexpr int kSilinmeOncesiGun = 5;

// The registry status of `kayit` in plain words, one a line: a renewal not yet seen, the state the
// status values name (a lapsed domain its phase, with when it can still be restored and when it may
// be released where the registry gives the date), and when the dates were last confirmed; the dates
// as `gosterim` shows them.
QString durum_metni(const hizmetTablosu& kayit, const YenilemeDurumu* durum, const DurumSozleri& sozler,
                    const DisplayedValues& gosterim);

} // namespace yenileme
