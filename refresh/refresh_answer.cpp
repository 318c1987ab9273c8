#include "refresh/refresh_answer.h"

#include "lookup/undated_answer.h"
#include "lookup/whois_answer.h"
#include "tracking/remaining_days.h"

namespace yenileme {

Karar yanit_karari(const hizmetTablosu& kayit, const YenilemeDurumu& durum, const QString& cevap,
                   const QDateTime& simdi) {
    Karar karar{Sonuc::Hata, kayit, durum, {}};
    karar.durum.ID = kayit.ID;
    const qint64 saniye = simdi.toSecsSinceEpoch();
    karar.durum.denendi = saniye;
    if (cevap == u"0") {
        karar.sonuc = Sonuc::Birakildi;
        karar.durum.birakildi = true;
        karar.durum.dogrulandi = saniye;
        karar.durum.durumlar.clear();
        karar.durum.silinme.clear();
        return karar;
    }
    const auto values = cut_whois_answer(cevap);
    // Registered, but its registry publishes no expiry: the registration is confirmed all the same.
    const auto undated = values ? std::nullopt : cut_undated_answer(cevap);
    if (!values && !undated)
        return karar;
    const RegistryStatus status = cut_registry_status(cevap);
    karar.durum.birakildi = false;
    karar.durum.dogrulandi = saniye;
    karar.durum.durumlar = status.durumlar.join(u'\n');
    karar.durum.silinme = status.silinme;
    karar.durum.kayitci = values ? values->registerer : undated->registerer;
    karar.durum.isimsunuculari = status.isimsunuculari.join(u'\n');
    karar.durum.dnssec = status.dnssec;
    karar.durum.kayit_bitis = values ? values->bit_tarih : QString();
    karar.degisiklikler = watch::registry_changes(durum, karar.durum, kayit);
    karar.sonuc = Sonuc::Ayni;
    // A date the user picked stands, whatever the registry gives later.
    if (!values || durum.elle)
        return karar;

    const auto eski = stored_date(kayit.bittarih);
    const auto yeni = stored_date(values->bit_tarih);
    // An earlier date is no renewal: the record keeps what it has rather than lose a year by a slip.
    if (!yeni || (eski && *yeni <= *eski))
        return karar;
    karar.sonuc = Sonuc::Yenilendi;
    if (karar.durum.onceki_bittarih.isEmpty())
        karar.durum.onceki_bittarih = kayit.bittarih;
    karar.kayit.register_ = values->registerer;
    karar.kayit.bastarih = values->bas_tarih;
    karar.kayit.bittarih = values->bit_tarih;
    // As the evaluation stores it: 0 once lapsed.
    karar.kayit.kalangunsayisi = std::max(0, kalan_gun(simdi.date(), *yeni));
    return karar;
}

} // namespace yenileme
