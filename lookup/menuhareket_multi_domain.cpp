#include "lookup/domain_judgement.h"
#include "lookup/lookup_request.h"
#include "lookup/pasted_list.h"
#include "names/registrable_name.h"
#include "shell/menuhareket.h"
#include "shell/panel_state.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The busy panel shows before the list is read.
constexpr double kStartDelaySeconds = 0.05;
// One request leaves every 0.3 s, so the server is never asked for a whole list at once.
constexpr double kPacingSeconds = 0.3;

} // namespace

void menuhareket::coklu_domain_ekle_buton() {
    domainsorgulapaneli.set_active(false);
    coklu_domain_eklepaneli.set_active(true);
    cokluliste.set_text(QString());
    shared.gosterilenpanel = kSeveralAdd;
}

void menuhareket::coklu_domain_kaydet_buton() {
    islemdevamediyor_paneli.set_active(true);
    scheduler_.start([](menuhareket& self) -> platform::Task {
        co_await self.scheduler_.pause(kStartDelaySeconds);
        self.domainliste_degerlendirme();
    }(*this));
}

void menuhareket::domainliste_degerlendirme() {
    if (cokluliste.text().trimmed().isEmpty()) {
        islemdevamediyor_paneli.set_active(false);
        uyari_goster(uyari[13]);
        return;
    }
    scheduler_.start(_domainliste_degerlendirme());
}

platform::Task menuhareket::_domainliste_degerlendirme() {
    QStringList sorgulanacaklar;
    try {
        shared.domainsonuc.clear();
        // Names given twice or already stored are listed at once, without a lookup.
        for (const PastedName& pasted : domainliste_parcalari(cokluliste.text())) {
            if (pasted.repeated)
                shared.domainsonuc.push_back({pasted.name, coklu_tekrar_metni});
            else if (db.domain_kayit_kontrol(pasted.name))
                shared.domainsonuc.push_back({pasted.name, coklu_kayitli_metni});
            else
                sorgulanacaklar.append(pasted.name);
        }
        CokluCalisma run;
        // Taken once: a name with few days left must not drop a reminder for the names after it.
        const Toggles toggles = {&toggle_ce_3gun, &toggle_ce_7gun, &toggle_ce_15gun, &toggle_ce_30gun};
        for (int k = 0; k < reminders::kSlots; ++k)
            run.toggles[k] = toggles[k]->on();
        run.names = static_cast<int>(sorgulanacaklar.size());
        auto added = std::make_shared<int>(0);
        run.judge = [this, added](const QString& domain, const QString& answer) {
            if (coklu_domain_degerlendir(domain, answer))
                ++*added;
        };
        run.finish = [this, added] { coklu_sonucu_goster(*added); };
        coklu_ = std::move(run);
        coklu_ilerleme_goster();
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The list could not be read: "_s + QString::fromUtf8(e.what()));
        islemdevamediyor_paneli.set_active(false);
        uyari_goster(uyari[12]);
        co_return;
    }
    // Its first request leaves at once, as this task's would.
    scheduler_.start(sirali_sorgula(std::move(sorgulanacaklar)));
}

platform::Task menuhareket::sirali_sorgula(QStringList adlar) {
    // A run begun since takes over: this one sends nothing more, and its answers are dropped.
    const int calisma = coklu_->no = ++coklu_no_;
    for (const QString& ad : adlar) {
        ++coklu_->outstanding;
        scheduler_.start(coklu_domain_kontrol(ad, calisma));
        co_await scheduler_.pause(kPacingSeconds);
        if (!coklu_ || coklu_->no != calisma)
            co_return;
        islemdevamediyor_paneli.set_active(true);
    }
    coklu_->pieces_done = true;
    coklu_bitir();
}

platform::Task menuhareket::coklu_domain_kontrol(QString domain, int calisma) {
    const NameReading reading = registrable_name(domain);
    QString answer;
    if (reading.fault == NameFault::Lookalike) {
        // Never sent: listed with its reason, as the single lookup refuses it.
        shared.domainsonuc.push_back({domain, shared.gosterim.reason(EklenmemeSebebi::Benzer)});
    } else {
        // What was typed goes as it stands when it is no name, and the server refuses it.
        const QString name = reading.name ? reading.name->ascii : domain;
        answer = co_await scheduler_.post(domainkontrol_request(context_.server_url, name));
    }
    if (!coklu_ || coklu_->no != calisma)
        co_return;
    try {
        if (reading.fault != NameFault::Lookalike)
            coklu_->judge(domain, answer);
    } catch (const std::exception& e) {
        // The run still ends: it waits for this answer.
        context_.platform.log.error(u"The answer for "_s + domain + u" could not be handled: "_s +
                                    QString::fromUtf8(e.what()));
    }
    ++coklu_->checked;
    --coklu_->outstanding;
    coklu_ilerleme_goster();
    coklu_bitir();
}

std::optional<DomainKarari> menuhareket::sorgu_karari(const QString& domain, const QString& answer) {
    DomainKarari karar = domain_karari(answer, context_.platform.clock.now().date());
    if (!karar.kaydedilir()) {
        shared.domainsonuc.push_back({domain, shared.gosterim.reason(*karar.sebep)});
        return std::nullopt;
    }
    return karar;
}

// Saved from the answer's own values: nothing that another flow shows or reads is written on the way.
bool menuhareket::coklu_domain_degerlendir(const QString& domain, const QString& answer) {
    const std::optional<DomainKarari> judged = sorgu_karari(domain, answer);
    if (!judged)
        return false;
    const DomainKarari& karar = *judged;
    const reminders::LeadTimeResult rule = reminders::sure_kurali(karar.kalangunsayisi, coklu_->toggles);
    // Saved as looked up: the registrable name of the piece.
    const NameReading reading = registrable_name(domain);
    const QString name = reading.name ? reading.name->shown : domain;
    // A failed insert has been logged; a name stored since the run began is refused and listed.
    const SaveResult saved = kaydet({true, name, karar.values->registerer, karar.values->bas_tarih,
                                     karar.values->bit_tarih, karar.kalangunsayisi, rule.slots, QString()});
    if (saved == SaveResult::Refused)
        shared.domainsonuc.push_back({domain, coklu_kayitli_metni});
    return saved == SaveResult::Saved;
}

void menuhareket::coklu_ilerleme_goster() {
    islemdevam_ilerleme.set_active(coklu_->names > 0);
    islemdevam_ilerleme.set_text(ilerleme_metni.arg(coklu_->checked).arg(coklu_->names));
}

void menuhareket::coklu_bitir() {
    if (!coklu_ || !coklu_->pieces_done || coklu_->outstanding > 0)
        return;
    const std::function<void()> finish = std::move(coklu_->finish);
    coklu_.reset();
    islemdevam_ilerleme.set_active(false);
    islemdevamediyor_paneli.set_active(false);
    finish();
}

void menuhareket::coklu_sonucu_goster(int added) {
    panelleri_kapat();
    temelpanel.set_active(true);
    shared.gosterilenpanel = kMain;
    const QString summary = coklu_eklendi_metni.arg(added);
    if (!shared.domainsonuc.empty()) {
        element(u"sonuc_eklenen").set_text(summary);
        domainsonuclistele_paneli.set_active(true);
        shared.domainsonuc_listele_emri = 1;
        shared.gosterilenpanel = kResults;
    } else {
        uyari_goster(summary);
        // Closing the alert evaluates the records, and the domains of this run appear.
        shared.islemtipi = 1;
        shared.domainsonuc_listesil_emri = 1;
    }
}
