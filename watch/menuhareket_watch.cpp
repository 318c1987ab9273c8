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

// The certificate reminder switches as kept; none (logged) when they cannot be read.
std::optional<std::vector<veritabani::SertifikaAnahtari>> menuhareket::sertifika_anahtarlari() {
    try {
        return db.sertifika_hatirlatma_oku();
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The certificate reminder switches cannot be read: "_s +
                                    QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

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
    const std::vector<veritabani::SertifikaAnahtari> switches =
        sertifika_anahtarlari().value_or(watch::Switches{});
    element(u"toggle_dgp_sertifika").set_on(watch::reminders_on(r, switches));
    element(u"dgp_sertifika_adresi").set_text(QString());
    // The pairs the user added, each with its remove button; the name's own check cannot be removed.
    const auto& slots = element(u"dgp_sertifika_hostlari").children();
    std::size_t taken = 0;
    for (const SertifikaKaydi& k : rows)
        if (k.ek && taken < slots.size()) {
            ui::Element& remove = *slots[taken++];
            // Its caption says which pair it removes, to the eye and to a screen reader alike.
            remove.children().front()->set_text(
                izleme_satiri()(watch_lines::kHostRemove).arg(k.host + u':' + QString::number(k.port)));
            remove.set_active(true);
        }
    for (std::size_t i = taken; i < slots.size(); ++i)
        slots[i]->set_active(false);
    const bool room = taken < slots.size();
    element(u"sertifika_ekle_buton").set_enabled(room);
    element(u"dgp_sertifika_adresi").set_enabled(room);
    ui::Element& full = element(u"dgp_sertifika_dolu");
    full.set_text(room ? QString() : izleme_satiri()(watch_lines::kHostsFull).arg(slots.size()));
    full.set_active(!room);
}

watch::CertificateTexts menuhareket::sertifika_metinleri() const {
    return watch::certificate_texts(izleme_satiri(),
                                    Preferences(context_.platform.services.data_folder()).reminder_time());
}

void menuhareket::sertifikalari_baslat() {
    const auto& slots = element(u"dgp_sertifika_hostlari").children();
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i]->on_click([this, i] { sertifika_sil_buton(i); });
    sertifikaci_ = std::make_unique<watch::CertificateChecker>(
        watch::CertificateChecker::Context{db, context_.platform.certificates, context_.platform.clock,
                                           context_.platform.log},
        [this]() -> const RecordList& { return shared.hizmetler; },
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

// Only the rows whose words changed are rewritten: the others need not be made.
void menuhareket::sertifika_satirlarini_yenile() {
    for (const int ID : sertifika_isaretleri())
        if (const auto r = std::ranges::find(shared.hizmetler, ID, &hizmetTablosu::ID);
            r != shared.hizmetler.end())
            faturaListeleme::kaydi_yenile(shared, *r);
}

// A commit of checks: the records whose certificate that ends first moved have their reminders made
// anew (a renewal reschedules them), and the rows and an open panel follow.
void menuhareket::sertifikalar_yazildi(const std::vector<SertifikaKaydi>& before) {
    const std::vector<veritabani::SertifikaAnahtari> switches =
        sertifika_anahtarlari().value_or(watch::Switches{});
    const watch::ReminderChange change =
        watch::after_checks(shared.hizmetler, before, sertifikaci_->rows(), switches,
                            context_.platform.clock.now(), sertifika_metinleri());
    if ((!change.schedule.empty() || !change.cancel.empty()) &&
        !notifications_.change(change.schedule, change.cancel))
        context_.platform.log.error(
            u"The certificate reminders were not kept; they follow at the next start."_s);
    sertifika_satirlarini_yenile();
    if (domaindetaypaneli.active() && shared.gosterilenpanel == kDomainDetail && !shared.eldekihizmet.empty())
        izlemeyi_goster(shared.eldekihizmet.front());
}

// Kept as soon as it is switched, whatever the update button allows: the reminders follow at once.
void menuhareket::toggle_dgp_sertifika() {
    if (!shared.eldekihizmet.empty())
        sertifika_anahtarini_yaz(shared.eldekihizmet.front());
}

void menuhareket::sertifika_anahtarini_yaz(const hizmetTablosu& r) {
    const bool on = element(u"toggle_dgp_sertifika").on();
    const auto read = sertifika_anahtarlari();
    if (!read) {
        return;
    }
    std::vector<veritabani::SertifikaAnahtari> switches = *read;
    if (watch::reminders_on(r, switches) == on)
        return;
    if (!db.sertifika_hatirlatma_yaz({r.ID, r.domain, on}))
        return;
    std::erase_if(switches, [&](const auto& s) { return s.ID == r.ID; });
    switches.push_back({r.ID, r.domain, on});
    sertifika_hatirlatmalarini_yenile(r, switches);
}

// The record's certificate reminders made anew from what is kept now.
void menuhareket::sertifika_hatirlatmalarini_yenile(
    const hizmetTablosu& r, const std::vector<veritabani::SertifikaAnahtari>& switches) {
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
        if (rows.empty())
            return {}; // no certificate, no reminder of one: the records need not be read for that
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

// The added pair in slot `slot` of the panel, removed with its check; the record's reminders then
// follow the certificates it has left.
void menuhareket::sertifika_sil_buton(std::size_t slot) {
    if (shared.eldekihizmet.empty() || !sertifikaci_)
        return;
    const hizmetTablosu& r = shared.eldekihizmet.front();
    std::vector<SertifikaKaydi> added;
    for (const SertifikaKaydi& k : watch::certificates_of(r, sertifikaci_->rows()))
        if (k.ek)
            added.push_back(k);
    if (slot >= added.size())
        return;
    const auto read = sertifika_anahtarlari();
    if (!read) {
        uyari_goster(kayit_hatasi);
        return;
    }
    if (!sertifikaci_->remove(added[slot])) {
        uyari_goster(kayit_hatasi);
        return;
    }
    sertifika_hatirlatmalarini_yenile(r, *read);
    sertifika_satirlarini_yenile();
    izlemeyi_goster(r);
}
