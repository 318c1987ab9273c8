#include "lookup/domain_judgement.h"

#include "lookup/undated_answer.h"
#include "tracking/remaining_days.h"

namespace {

// The save refuses what the single add refuses: 3 days or less.
constexpr int kFewestDays = 4;

} // namespace

DomainKarari domain_karari(const QString& answer, QDate today) {
    DomainKarari karar;
    karar.values = cut_whois_answer(answer);
    if (!karar.values) {
        // Registered all the same: only the user can give the expiry date.
        if (const auto undated = cut_undated_answer(answer)) {
            karar.values = WhoisValues{undated->registerer, undated->bas_tarih, QString()};
            karar.tarihsiz = true;
            karar.sebep = EklenmemeSebebi::TarihYayimlanmiyor;
            return karar;
        }
        karar.sebep = EklenmemeSebebi::KayitYok;
        return karar;
    }
    // The cutter has checked the expiry is a date.
    karar.kalangunsayisi = kalan_gun(today, stored_date(karar.values->bit_tarih).value());
    if (karar.kalangunsayisi < kFewestDays)
        karar.sebep = EklenmemeSebebi::SureYetersiz;
    return karar;
}
