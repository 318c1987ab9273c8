#include "names/domain_forms.h"
#include "shell/menuhareket.h"
#include "shell/names_lines.h"
#include "shell/panel_state.h"
#include "tracking/remaining_days.h"

#include <algorithm>

using namespace Qt::StringLiterals;

menuhareket::SaveResult menuhareket::kaydet(const YeniKayit& k) {
    const bool any = std::ranges::any_of(k.slots, [](bool on) { return on; });
    // A domain is stored in the form registries answer for (an international one as its A-label);
    // a text that is no host name, and a hosting account's name, as typed.
    const QString ascii = k.domain ? ascii_form(k.shown_name.trimmed()) : QString();
    const QString name = ascii.isEmpty() ? k.shown_name.trimmed() : ascii;
    if (any && k.shown_name.isEmpty())
        return SaveResult::Refused;
    try {
        // Also without a reminder: ending silently would look like a save that did nothing.
        // A record kept before names were stored as A-labels may hold the Unicode form.
        const QString shown = shown_form(name);
        if (db.domain_kayit_kontrol(name) || (shown != name && db.domain_kayit_kontrol(shown))) {
            if (!k.duplicate_alert.isEmpty())
                uyari_goster(k.duplicate_alert);
            return SaveResult::Refused;
        }
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The duplicate test failed: "_s + QString::fromUtf8(e.what()));
        return SaveResult::Refused;
    }
    const auto& s = k.slots;
    // The database layer has logged a failure; the caller tells the user.
    if (!db.inserthizmet(k.domain ? 1 : 2, name, k.register_.trimmed(), k.bastarih, k.bittarih, k.R, 0, s[0],
                         0, s[1], 0, s[2], 0, s[3], 0))
        return SaveResult::InsertFailed;
    yenileme_eklendi(k.domain, k.elle);
    if (!any)
        return SaveResult::Saved;

    yeni_kaydin_hatirlatmalari(k);
    return SaveResult::Saved;
}

void menuhareket::yeni_kaydin_hatirlatmalari(const YeniKayit& k) {
    try {
        reminders::Request request;
        request.ID = db.soneklenenID_bul();
        request.R = k.R;
        request.slots = k.slots;
        // As stored: a blank pasted before the name would open the notification's title.
        request.name = k.shown_name.trimmed();
        request.texts = hatirlatma_metinleri(k.domain);
        request.now = context_.platform.clock.now();
        if (const auto base = reminders::kimlik(request.ID, request.now.time(), 1))
            context_.platform.log.info(u"RastgeleID:"_s + QString::number(*base));
        plani_uygula(request.ID, reminders::olusturma_plani(request, mobilizin));
    } catch (const std::exception& e) {
        // The record is stored; only its reminders are missing.
        context_.platform.log.error(u"The reminders of the new record failed: "_s +
                                    QString::fromUtf8(e.what()));
    }
}

void menuhareket::domain_kaydet_buton() {
    // A registry without expiry dates: the user's date is needed first.
    const bool elle = dep_tarihsiz_paneli.active();
    if (elle && dep_bittarih.text().isEmpty()) {
        uyari_goster(context_.localizations.language(shared.dildegeri, names_lines::kPickExpiryFirst));
        return;
    }
    // The days the panel shows are its lookup's: no later answer for another name reaches them.
    bool read = false;
    const int R = dep_kalangun.text().toInt(&read);
    if (!read || R < 4) {
        uyari_goster(uyari[10]);
        return;
    }
    const reminders::LeadTimeResult rule =
        sure_kurali_uygula({&toggle_3gun, &toggle_7gun, &toggle_15gun, &toggle_30gun}, R);
    const bool shortened = rule.shortened;
    const SaveResult result = kaydet(
        {true, dep_domain.text(), dep_register.text(), shared.gosterim.stored_date(dep_bastarih.text()),
         shared.gosterim.stored_date(dep_bittarih.text()), R, rule.slots, uyari[9], elle});
    if (result == SaveResult::InsertFailed)
        uyari_goster(kayit_hatasi);
    if (result != SaveResult::Saved)
        return;
    uyari_goster(kaydedildi_mesaji(shortened));
    // Back at the lookup, for the next domain.
    domainsorgulapaneli.set_active(true);
    shared.gosterilenpanel = kLookup;
    domain_eklepaneli.set_active(false);
    hizmet_degerlendirme();
}

void menuhareket::hosting_kaydet_buton() {
    // A name of blanks only is no name: it would be stored trimmed, as an empty one.
    if (host_isim.text().trimmed().isEmpty() || host_kayittarihi.text().isEmpty() ||
        host_bitistarihi.text().isEmpty()) {
        uyari_goster(uyari[8]);
        return;
    }
    const auto dates = yazilan_tarihler(host_kayittarihi, host_bitistarihi);
    if (!dates)
        return;
    const auto& [bastarih, bittarih] = *dates;
    const QDate today = context_.platform.clock.now().date();
    // An expiry that names no date counts as lapsed and is refused below.
    const std::optional<int> days = kalan_gun(today, bittarih);
    platform::Log& log = context_.platform.log;
    log.info(u"Exp:"_s + bittarih);
    log.info(u"Bugün:"_s + today.toString(u"yyyy-MM-dd"_s));
    const int R = days.value_or(0);
    log.info(u"R: "_s + QString::number(R));
    shared.kalangunsayisi = R;
    if (R < 4) {
        uyari_goster(uyari[7]);
        return;
    }

    const Toggles toggles = {&toggle_host_3gun, &toggle_host_7gun, &toggle_host_15gun, &toggle_host_30gun};
    const reminders::LeadTimeResult rule = sure_kurali_uygula(toggles, R);
    const bool shortened = rule.shortened;
    const SaveResult result =
        kaydet({false, host_isim.text(), host_kayityeri.text(), bastarih, bittarih, R, rule.slots, uyari[6]});
    if (result == SaveResult::InsertFailed)
        uyari_goster(kayit_hatasi);
    if (result != SaveResult::Saved)
        return;
    uyari_goster(kaydedildi_mesaji(shortened));
    // The panel stays for the next account; without dates a second save is refused.
    for (ui::Element* field : {&host_isim, &host_kayittarihi, &host_bitistarihi, &host_kayityeri})
        field->set_text(QString());
    hizmet_degerlendirme();
}
