#include "refresh/next_records.h"

#include <algorithm>
#include <tuple>

namespace yenileme {

bool yenilenmeli(const hizmetTablosu& kayit, const YenilemeDurumu* durum, qint64 simdi) {
    if (kayit.hizmettur != 1)
        return false; // a hosting account's dates are always typed by hand
    if (!durum)
        return true; // kept before the refresh existed, or added by another way: ask
    // A domain dated by hand is asked too: its registration and status are confirmed, its date kept.
    return simdi - durum->dogrulandi > kGun && simdi - durum->denendi >= kYenidenSor;
}

std::vector<int> siradakiler(const RecordList& kayitlar, const Durumlar& durumlar, qint64 simdi,
                             std::size_t en_cok) {
    // Not urgent (false before true), confirmation time, ID: the smallest key goes first.
    using Anahtar = std::tuple<bool, qint64, int>;
    std::vector<Anahtar> adaylar;
    for (const hizmetTablosu& kayit : kayitlar) {
        const auto found = durumlar.find(kayit.ID);
        const YenilemeDurumu* durum = found == durumlar.end() ? nullptr : &found->second;
        if (!yenilenmeli(kayit, durum, simdi))
            continue;
        adaylar.emplace_back(kayit.kalangunsayisi > kAcilGun, durum ? durum->dogrulandi : 0, kayit.ID);
    }
    const std::size_t n = std::min(en_cok, adaylar.size());
    std::partial_sort(adaylar.begin(), adaylar.begin() + static_cast<std::ptrdiff_t>(n), adaylar.end());
    std::vector<int> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(std::get<2>(adaylar[i]));
    return out;
}

} // namespace yenileme
