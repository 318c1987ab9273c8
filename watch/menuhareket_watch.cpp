#include "settings/preferences.h"
#include "shell/fatura_listeleme.h"
#include "shell/menuhareket.h"
#include "shell/panel_state.h"
#include "shell/watch_lines.h"
#include "watch/certificate_checker.h"
#include "watch/certificate_reminders.h"
#include "watch/certificate_words.h"
#include "watch/change_words.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The changes a detail panel shows: enough for years of a name's life, never a panel without end.
constexpr int kShownChanges = 50;
// The first checks wait, as the refresh does, until start-up's own requests are done; then the checks
// that are due are started, and the answers written, once a second.
constexpr double kFirstCheck = 60.0;
constexpr double kCheckStep = 1.0;

} // namespace

std::function<QString(int line)> menuhareket::izleme_satiri() const {
    const int lang =
        shared.dildegeri >= 0 && shared.dildegeri < Localizations::kLanguageCount ? shared.dildegeri : 0;
    Localizations& texts = context_.localizations;
    return [&texts, lang](int line) { return texts.language(lang, line); };
}

void menuhareket::izlemeyi_goster(const hizmetTablosu& r) {
    std::vector<GecmisKaydi> changes;
    try {
        changes = db.gecmis_oku(r.ID, r.domain, kShownChanges);
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The registry history cannot be read: "_s + QString::fromUtf8(e.what()));
    }
    element(u"dgp_gecmis").set_text(watch::history_text(changes, izleme_satiri(), shared.gosterim));
    const std::vector<SertifikaKaydi> rows =
        sertifikaci_ ? watch::certificates_of(r, sertifikaci_->rows()) : watch::certificates_of(r, {});
    element(u"dgp_sertifika")
        .set_text(
            watch::certificates_text(rows, context_.platform.clock.now(), izleme_satiri(), shared.gosterim));
    std::vector<veritabani::SertifikaAnahtari> switches;
    try {
        switches = db.sertifika_hatirlatma_oku();
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The certificate reminder switches cannot be read: "_s +
                                    QString::fromUtf8(e.what()));
    }
    element(u"toggle_dgp_sertifika").set_on(watch::reminders_on(r, switches));
    element(u"dgp_sertifika_adresi").set_text(QString());
}

watch::CertificateTexts menuhareket::sertifika_metinleri() const {
    return watch::certificate_texts(izleme_satiri(),
                                    Preferences(context_.platform.services.data_folder()).reminder_time());
}

void menuhareket::sertifikalari_baslat() {
    sertifikaci_ = std::make_unique<watch::CertificateChecker>(
        watch::CertificateChecker::Context{db, context_.platform.certificates, context_.platform.clock,
                                           context_.platform.log},
        [this]() -> const std::vector<hizmetTablosu>& { return shared.hizmetler; },
        [this](const std::vector<SertifikaKaydi>& before) { sertifikalar_yazildi(before); });
    if (!sertifikaci_->load()) {
        sertifikaci_.reset();
        return;
    }
    sertifika_isaretleri();
    scheduler_.start([](menuhareket& self) -> platform::Task {
        co_await self.scheduler_.pause(kFirstCheck);
        for (;;) {
            self.sertifikaci_->step();
            co_await self.scheduler_.pause(kCheckStep);
        }
    }(*this));
}

std::vector<int> menuhareket::sertifika_isaretleri() {
    std::unordered_map<int, QString> marks;
    // Most portfolios have checked nothing yet: the evaluation of many records then pays nothing here.
    if (sertifikaci_ && !sertifikaci_->rows().empty()) {
        const watch::RowsById rows = watch::by_record(sertifikaci_->rows());
        const watch::Moment now = watch::moment_of(context_.platform.clock.now());
        const auto line = izleme_satiri();
        for (const hizmetTablosu& r : shared.hizmetler) {
            const auto found = rows.find(r.ID);
            if (r.hizmettur != 1 || found == rows.end())
                continue;
            const QString mark = watch::row_mark(r, watch::certificates_of(r, found->second), now, line);
            if (!mark.isEmpty())
                marks[r.ID] = mark;
        }
    }
    std::vector<int> changed;
    for (const auto& [ID, mark] : marks)
        if (const auto was = shared.sertifika_isareti.find(ID);
            was == shared.sertifika_isareti.end() || was->second != mark)
            changed.push_back(ID);
    for (const auto& [ID, mark] : shared.sertifika_isareti)
        if (!marks.contains(ID))
            changed.push_back(ID);
    shared.sertifika_isareti = std::move(marks);
    return changed;
}

// A commit of checks: the records whose certificate that ends first moved have their reminders made
// anew (a renewal reschedules them), and the rows and an open panel follow.
void menuhareket::sertifikalar_yazildi(const std::vector<SertifikaKaydi>& before) {
    std::vector<veritabani::SertifikaAnahtari> switches;
    try {
        switches = db.sertifika_hatirlatma_oku();
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The certificate reminder switches cannot be read: "_s +
                                    QString::fromUtf8(e.what()));
    }
    const watch::ReminderChange change =
        watch::after_checks(shared.hizmetler, before, sertifikaci_->rows(), switches,
                            context_.platform.clock.now(), sertifika_metinleri());
    if ((!change.schedule.empty() || !change.cancel.empty()) &&
        !notifications_.change(change.schedule, change.cancel))
        context_.platform.log.error(
            u"The certificate reminders were not kept; they follow at the next start."_s);
    // Only the rows whose words changed are rewritten: the others need not be made.
    for (const int ID : sertifika_isaretleri())
        if (const auto r = std::ranges::find(shared.hizmetler, ID, &hizmetTablosu::ID);
            r != shared.hizmetler.end())
            faturaListeleme::kaydi_yenile(shared, *r);
    if (domaindetaypaneli.active() && shared.gosterilenpanel == kDomainDetail && !shared.eldekihizmet.empty())
        izlemeyi_goster(shared.eldekihizmet.front());
}

// Kept with the panel's other toggles by its update button; the reminders follow at once.
void menuhareket::sertifika_anahtarini_yaz(const hizmetTablosu& r) {
    const bool on = element(u"toggle_dgp_sertifika").on();
    std::vector<veritabani::SertifikaAnahtari> switches;
    try {
        switches = db.sertifika_hatirlatma_oku();
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The certificate reminder switches cannot be read: "_s +
                                    QString::fromUtf8(e.what()));
        return;
    }
    if (watch::reminders_on(r, switches) == on)
        return;
    if (!db.sertifika_hatirlatma_yaz({r.ID, r.domain, on}))
        return;
    std::erase_if(switches, [&](const auto& s) { return s.ID == r.ID; });
    switches.push_back({r.ID, r.domain, on});
    const std::vector<SertifikaKaydi> rows =
        watch::certificates_of(r, sertifikaci_ ? sertifikaci_->rows() : std::vector<SertifikaKaydi>{});
    const watch::ReminderChange change = watch::record_reminders(
        r, rows, switches, watch::moment_of(context_.platform.clock.now()), sertifika_metinleri());
    if (!notifications_.change(change.schedule, change.cancel))
        context_.platform.log.error(
            u"The certificate reminders were not kept; they follow at the next start."_s);
}

reminders::Derived menuhareket::sertifika_hatirlatmalari() {
    std::vector<SertifikaKaydi> rows;
    std::vector<veritabani::SertifikaAnahtari> switches;
    const std::vector<hizmetTablosu>* records = nullptr;
    try {
        rows = db.sertifika_oku();
        switches = db.sertifika_hatirlatma_oku();
        records = &db.hizmetler(); // looked at, not copied: the last read on the database here
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The certificate reminders cannot be worked out: "_s +
                                    QString::fromUtf8(e.what()));
        return {};
    }
    return watch::wanted_reminders(*records, rows, switches, context_.platform.clock.now(),
                                   sertifika_metinleri());
}

void menuhareket::sertifika_ekle_buton() {
    if (shared.eldekihizmet.empty() || !sertifikaci_)
        return;
    const hizmetTablosu& r = shared.eldekihizmet.front();
    const auto line = izleme_satiri();
    const auto pair = watch::host_and_port(element(u"dgp_sertifika_adresi").text());
    if (!pair) {
        uyari_goster(line(watch_lines::kHostRefused));
        return;
    }
    for (const SertifikaKaydi& k : watch::certificates_of(r, sertifikaci_->rows()))
        if (k.host == pair->first && k.port == pair->second) {
            uyari_goster(line(watch_lines::kHostKnown));
            return;
        }
    SertifikaKaydi row;
    row.ID = r.ID;
    row.domain = r.domain;
    row.host = pair->first;
    row.port = pair->second;
    row.ek = true;
    if (!sertifikaci_->add(row)) {
        uyari_goster(kayit_hatasi);
        return;
    }
    sertifikaci_->check_now(row);
    izlemeyi_goster(r);
    uyari_goster(line(watch_lines::kHostAdded));
}
