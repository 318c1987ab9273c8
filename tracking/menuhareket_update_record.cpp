#include "shell/menuhareket.h"
#include "tracking/remaining_days.h"

using namespace Qt::StringLiterals;

void menuhareket::guncellemeyi_bitir(const hizmetTablosu& written, bool domain, const QString& shown_name,
                                     const reminders::LeadTimeResult& rule) {
    hizmetTablosu& held = shared.eldekihizmet.front();
    reminders::Plan plan;
    if (mobilizin) {
        reminders::Request request;
        request.ID = held.ID;
        request.R = written.kalangunsayisi;
        request.slots = rule.slots;
        request.name = shown_name;
        request.texts = hatirlatma_metinleri(domain);
        request.now = context_.platform.clock.now();
        request.stored = {held.notification1ID, held.notification2ID, held.notification3ID,
                          held.notification4ID};
        plan = reminders::guncelleme_plani(request);
        plani_uygula(held.ID, plan);
    }
    uyari_goster(kaydedildi_mesaji(rule.shortened));

    // The held copy follows what was written, so that a second update from the same panel cancels
    // what this one scheduled.
    int* ids[] = {&held.notification1ID, &held.notification2ID, &held.notification3ID, &held.notification4ID};
    held.domain = written.domain;
    held.register_ = written.register_;
    held.bastarih = written.bastarih;
    held.bittarih = written.bittarih;
    held.kalangunsayisi = written.kalangunsayisi;
    held.notification1Var = written.notification1Var;
    held.notification2Var = written.notification2Var;
    held.notification3Var = written.notification3Var;
    held.notification4Var = written.notification4Var;
    for (int k = 0; k < reminders::kSlots; ++k)
        if (plan.store[k])
            *ids[k] = *plan.store[k];
    hizmet_degerlendirme();
}

namespace {

void set_flags(hizmetTablosu& r, const reminders::Flags& slots) {
    r.notification1Var = slots[0] ? 1 : 0;
    r.notification2Var = slots[1] ? 1 : 0;
    r.notification3Var = slots[2] ? 1 : 0;
    r.notification4Var = slots[3] ? 1 : 0;
}

} // namespace

void menuhareket::domain_guncelle_buton() {
    if (shared.eldekihizmet.empty())
        return;

    // The labels hold what the panel opened with, or what a fresh lookup wrote into them.
    bool read = false;
    const int V = dgp_kalangunsayisi.text().toInt(&read);
    if (!read || V < 3)
        return;
    const reminders::LeadTimeResult rule =
        sure_kurali_uygula({&toggle_dgp_3gun, &toggle_dgp_7gun, &toggle_dgp_15gun, &toggle_dgp_30gun}, V);
    hizmetTablosu written = shared.eldekihizmet.front();
    written.register_ = dgp_register.text();
    written.bastarih = shared.gosterim.stored_date(dgp_bastarih.text());
    written.bittarih = shared.gosterim.stored_date(dgp_bittarih.text());
    written.kalangunsayisi = V;
    set_flags(written, rule.slots);
    if (!db.updatehizmet(written.ID, written.register_, written.bastarih, written.bittarih, V,
                         written.notification1Var, written.notification2Var, written.notification3Var,
                         written.notification4Var)) {
        uyari_goster(uyari[4]);
        return;
    }
    // What is stored is what the panel shows from now on: a re-query still on its way is dropped.
    ++tekrar_sorgu_no_;
    guncellemeyi_bitir(written, true, dgp_domain.text(), rule);
    sertifika_anahtarini_yaz(written);
}

void menuhareket::hosting_guncelle_buton() {
    if (shared.eldekihizmet.empty())
        return;
    const auto dates = yazilan_tarihler(hgp_bastarih, hgp_bittarih);
    if (!dates)
        return;
    const auto& [bastarih, bittarih] = *dates;
    const QDate today = context_.platform.clock.now().date();
    const std::optional<QDate> expiry = stored_date(bittarih);
    const std::optional<QDate> start = stored_date(bastarih);
    const int R = expiry ? kalan_gun(today, *expiry) : 0;
    shared.kalangunsayisi = R;
    // On the calendar: a point-in-time difference would count a one-day gap over a daylight-saving
    // change as 23 hours, no day at all.
    const qint64 D = expiry && start ? start->daysTo(*expiry) : 0;
    if (D < 1 || R < 4) {
        uyari_goster(uyari[7]);
        return;
    }
    const reminders::LeadTimeResult rule =
        sure_kurali_uygula({&toggle_hgp_3gun, &toggle_hgp_7gun, &toggle_hgp_15gun, &toggle_hgp_30gun}, R);
    hizmetTablosu written = shared.eldekihizmet.front();
    // Name and provider as typed: this panel neither trims them nor tests for duplicates.
    written.domain = hgp_isim.text();
    written.register_ = hgp_kayitfirmasi.text();
    written.bastarih = bastarih;
    written.bittarih = bittarih;
    written.kalangunsayisi = R;
    set_flags(written, rule.slots);
    if (!db.updatehizmet(written.ID, written.domain, written.register_, bastarih, bittarih, R,
                         written.notification1Var, written.notification2Var, written.notification3Var,
                         written.notification4Var)) {
        uyari_goster(uyari[4]);
        return;
    }
    // The days follow the dates just stored, as the list shows them.
    hgp_kalangunsayisi.set_text(QString::number(R));
    guncellemeyi_bitir(written, false, hgp_isim.text(), rule);
}
