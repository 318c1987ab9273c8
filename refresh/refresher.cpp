#include "refresh/refresher.h"

#include "lookup/lookup_request.h"
#include "storage/db_error.h"
#include "tracking/plan_execution.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace yenileme {

namespace {

// How often an answer that waits for an open transaction looks again, in seconds.
constexpr double kIslemBeklemesi = 0.1;

} // namespace

Yenileyici::Yenileyici(Baglam baglam, Durumlar& durumlar, std::function<const RecordList&()> kayitlar,
                       std::function<reminders::Texts()> metinler,
                       std::function<void(const Karar&)> gosterildi, watch::NoticeWords bildirim)
    : baglam_(std::move(baglam)), durumlar_(durumlar), kayitlar_(std::move(kayitlar)),
      metinler_(std::move(metinler)), gosterildi_(std::move(gosterildi)), bildirim_(std::move(bildirim)) {}

const hizmetTablosu* Yenileyici::bul(int ID) const {
    const auto& kayitlar = kayitlar_();
    const auto found = std::ranges::find(kayitlar, ID, &hizmetTablosu::ID);
    return found == kayitlar.end() ? nullptr : &*found;
}

platform::Task Yenileyici::calis(std::optional<int> en_cok) {
    int sorulan = 0;
    for (;;) {
        if (en_cok && sorulan >= *en_cok)
            break;
        const qint64 simdi = baglam_.clock.now().toSecsSinceEpoch();
        const std::vector<int> sira = siradakiler(kayitlar_(), durumlar_, simdi, 1);
        if (sira.empty()) {
            if (en_cok)
                break;
            tempo_.bos();
            co_await baglam_.scheduler.pause(tempo_.bekleme());
            continue;
        }
        const hizmetTablosu* kayit = bul(sira.front());
        const int ID = kayit->ID;
        const QString domain = kayit->domain;
        ++sorulan;
        const QString cevap =
            co_await baglam_.scheduler.post(domainkontrol_request(baglam_.server_url, domain));
        // A window import holds a transaction over many frames: written now, the answer would join it
        // and go or stay with the import's records. It waits for the import's end.
        while (baglam_.db.islem_acik())
            co_await baglam_.scheduler.pause(kIslemBeklemesi);
        // The record may have gone or changed while the answer was on its way.
        kayit = bul(ID);
        if (kayit && kayit->domain == domain) {
            try {
                // Also as stored: a restore by another process may have put another record under this ID.
                if (baglam_.db.kayit_duruyor(*kayit))
                    uygula(*kayit, cevap);
            } catch (const std::exception& e) {
                // Not asked again within the hour all the same, so that a failing write cannot make
                // the refresh ask every second.
                durumlar_[ID].ID = ID;
                durumlar_[ID].denendi = baglam_.clock.now().toSecsSinceEpoch();
                baglam_.log.error(u"The refresh of %1 was not stored: "_s.arg(domain) +
                                  QString::fromUtf8(e.what()));
            }
        }
        if (cevap.isEmpty() || cevap == u"hata") {
            tempo_.sunucu_hatasi();
            if (en_cok)
                break;
        } else {
            tempo_.cevaplandi();
        }
        if (en_cok && sorulan >= *en_cok)
            break;
        co_await baglam_.scheduler.pause(tempo_.bekleme());
    }
    bitti_ = true;
}

bool Yenileyici::kaydet(const YenilemeDurumu& durum) {
    if (!baglam_.db.yenileme_yaz(durum))
        return false;
    durumlar_[durum.ID] = durum;
    return true;
}

Karar Yenileyici::uygula(const hizmetTablosu& kayit, const QString& cevap) {
    const auto found = durumlar_.find(kayit.ID);
    YenilemeDurumu onceki = found == durumlar_.end() ? YenilemeDurumu{} : found->second;
    onceki.ID = kayit.ID;
    Karar karar = yanit_karari(kayit, onceki, cevap, baglam_.clock.now());
    if (karar.sonuc == Sonuc::Yenilendi) {
        yenilendi(karar);
    } else if (karar.degisiklikler.empty()) {
        if (!baglam_.db.yenileme_yaz(karar.durum))
            throw DbError("the refresh state could not be written");
    } else {
        // The state and its history together: a change is kept once, and noticed again if it was not.
        veritabani::Transaction transaction(baglam_.db);
        if (!baglam_.db.yenileme_yaz(karar.durum))
            throw DbError("the refresh state could not be written");
        const std::vector<GecmisKaydi> bildirilecek = gecmise_yaz(karar);
        transaction.commit();
        bildir(bildirilecek);
    }
    durumlar_[kayit.ID] = karar.durum;
    if (gosterildi_)
        gosterildi_(karar);
    return karar;
}

// The new dates, the reminders' identifiers and the state go in one transaction; the device is told
// of the reminders only once it is committed.
void Yenileyici::yenilendi(Karar& karar) {
    hizmetTablosu& k = karar.kayit;
    const reminders::LeadTimeResult rule =
        reminders::sure_kurali(k.kalangunsayisi, {k.notification1Var == 1, k.notification2Var == 1,
                                                  k.notification3Var == 1, k.notification4Var == 1});
    const auto& s = rule.slots;
    reminders::Request request;
    request.ID = k.ID;
    request.R = k.kalangunsayisi;
    request.slots = s;
    request.name = k.domain;
    request.texts = metinler_();
    request.now = baglam_.clock.now();
    request.stored = {k.notification1ID, k.notification2ID, k.notification3ID, k.notification4ID};
    // Renewed but still past its date: nothing is left to remind of, only the old reminders to cancel.
    reminders::Plan plan =
        k.kalangunsayisi >= 1 ? reminders::guncelleme_plani(request) : reminders::silme_plani(request.stored);
    std::vector<GecmisKaydi> bildirilecek;

    {
        veritabani::Transaction transaction(baglam_.db);
        if (!baglam_.db.updatehizmet(k.ID, k.register_, k.bastarih, k.bittarih, k.kalangunsayisi, s[0], s[1],
                                     s[2], s[3]))
            throw DbError("the renewed record could not be written");
        reminders::Plan stored_only;
        stored_only.store = plan.store;
        reminders::uygula(baglam_.db, baglam_.notifications, baglam_.log, k.ID, stored_only);
        if (!baglam_.db.yenileme_yaz(karar.durum))
            throw DbError("the refresh state could not be written");
        bildirilecek = gecmise_yaz(karar);
        transaction.commit();
    }
    // The record as written: the slots the lead-time rule left, the identifiers the plan stored.
    int* vars[] = {&k.notification1Var, &k.notification2Var, &k.notification3Var, &k.notification4Var};
    int* ids[] = {&k.notification1ID, &k.notification2ID, &k.notification3ID, &k.notification4ID};
    for (int slot = 0; slot < reminders::kSlots; ++slot) {
        *vars[slot] = s[slot] ? 1 : 0;
        if (plan.store[slot])
            *ids[slot] = *plan.store[slot];
    }
    plan.store = {};
    reminders::uygula(baglam_.db, baglam_.notifications, baglam_.log, k.ID, plan);
    baglam_.log.info(u"%1 renewed: %2 -> %3"_s.arg(k.domain, karar.durum.onceki_bittarih, k.bittarih));
    bildir(bildirilecek);
}

std::vector<GecmisKaydi> Yenileyici::gecmise_yaz(const Karar& karar) {
    std::vector<GecmisKaydi> bildirilecek;
    for (const watch::RegistryChange& change : karar.degisiklikler) {
        GecmisKaydi row{0,          karar.kayit.ID, karar.kayit.domain, karar.durum.denendi,
                        change.tur, change.eski,    change.yeni};
        const std::optional<qint64> kimlik = baglam_.db.gecmis_yaz(row);
        if (!kimlik)
            throw DbError("the registry change could not be written");
        row.kimlik = *kimlik;
        baglam_.log.info(u"%1: %2 changed"_s.arg(row.domain, row.tur));
        if (watch::notifies(change))
            bildirilecek.push_back(std::move(row));
    }
    return bildirilecek;
}

void Yenileyici::bildir(const std::vector<GecmisKaydi>& bildirilecek) {
    if (!bildirim_)
        return;
    for (const GecmisKaydi& change : bildirilecek) {
        const watch::Notice notice = bildirim_(change);
        baglam_.notifications.SendNotification(watch::notice_id(change.kimlik), baglam_.clock.now(),
                                               notice.title, notice.text);
    }
}

} // namespace yenileme
