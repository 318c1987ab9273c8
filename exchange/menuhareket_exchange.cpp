#include "bounds/stored_values.h"
#include "exchange/files.h"
#include "exchange/import_store.h"
#include "exchange/record_csv.h"
#include "lookup/domain_judgement.h"
#include "shell/menuhareket.h"
#include "shell/panel_state.h"
#include "shell/reminder_lines.h"
#include "tracking/reminder_reconcile.h"

#include <QHash>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using Purpose = platform::FileChooser::Purpose;
namespace lines = exchange_lines;

// An import from the preview to its store.
struct CsvAktarimi {
    exchange::ImportPreview onizleme;
    // The domains without dates that wait for their lookup, by name, and those looked up since.
    QHash<QString, hizmetTablosu> sorgulanacak;
    std::vector<hizmetTablosu> sorgulanan;
    bool suruyor = false;
};

namespace {

// The preview lists this many wrong lines and counts the rest.
constexpr int kListedWrongLines = 8;

const QString kCsvFilter = u"CSV (*.csv)"_s;
const QString kCalendarFilter = u"iCalendar (*.ics)"_s;

// The reason a wrong line is shown with.
QString fault_text(const exchange::WrongLine& wrong, const std::function<const QString&(int)>& text) {
    using F = exchange::LineFault;
    switch (wrong.fault) {
    case F::Quote:
        // A quote on the file's last line takes nothing in after it.
        return wrong.lines > 1 ? text(lines::kQuoteTakesLines).arg(wrong.lines - 1)
                               : text(lines::kFirstFault + static_cast<int>(F::Quote));
    case F::Utf8:
        return text(lines::kNotUtf8);
    case F::Nul:
        return text(lines::kNulByte);
    case F::Text:
        return text(lines::kBadText).arg(bounds::kTextLength);
    default:
        return text(lines::kFirstFault + static_cast<int>(wrong.fault));
    }
}

} // namespace

const QString& menuhareket::aktarim_metni(int line) const {
    if (line >= lines::kLaterFirst)
        return aktarim_metinleri[lines::kCount + line - lines::kLaterFirst];
    return aktarim_metinleri[line - lines::kFirst];
}

void menuhareket::dosya_sec(Purpose purpose, int title_line, const QString& suggested, const QString& filter,
                            void (menuhareket::*chosen)(const QString&)) {
    // The menu slides out; the main panel is in front while the choice is open.
    panelleri_kapat();
    temelpanel.set_active(true);
    shared.gosterilenpanel = kMain;
    context_.platform.files.choose(purpose, aktarim_metni(title_line), suggested, filter,
                                   [this, alive = std::weak_ptr<int>(canli_), chosen](const QString& path) {
                                       if (alive.lock())
                                           (this->*chosen)(path);
                                   });
}

void menuhareket::menu_csv_disa_aktar_buton() {
    dosya_sec(Purpose::Save, lines::kMenuExportCsv, u"vade.csv"_s, kCsvFilter, &menuhareket::csv_secildi);
}

void menuhareket::menu_takvim_disa_aktar_buton() {
    dosya_sec(Purpose::Save, lines::kMenuExportCalendar, u"vade.ics"_s, kCalendarFilter,
              &menuhareket::takvim_secildi);
}

void menuhareket::menu_csv_ice_aktar_buton() {
    dosya_sec(Purpose::Open, lines::kMenuImportCsv, QString(), kCsvFilter, &menuhareket::aktarim_secildi);
}

void menuhareket::dosyaya_aktar(const QString& path, bool takvim) {
    const QDateTime now = context_.platform.clock.now();
    const QString error =
        takvim ? exchange::export_calendar(db, path, now) : exchange::export_csv(db, path, now);
    if (!error.isEmpty()) {
        context_.platform.log.error(error);
        uyari_goster(aktarim_metni(lines::kCannotSave));
        return;
    }
    uyari_goster(aktarim_metni(lines::kSaved));
}

bool menuhareket::csv_onizle(const QString& path) {
    QString error;
    std::optional<QByteArray> file = exchange::read_file(path, error);
    QSet<QString> stored;
    if (file) {
        try {
            const std::vector<hizmetTablosu>& records = db.hizmetler(); // looked at, not copied
            stored.reserve(static_cast<qsizetype>(records.size()));
            for (const hizmetTablosu& r : records)
                stored.insert(veritabani::ad_anahtari(r.domain));
        } catch (const std::exception& e) {
            error = u"The records could not be read: "_s + QString::fromUtf8(e.what());
        }
    }
    if (!error.isEmpty()) {
        context_.platform.log.error(error);
        uyari_goster(aktarim_metni(lines::kCannotRead));
        return false;
    }
    aktarim_ = std::make_shared<CsvAktarimi>();
    exchange::ImportPreview& p = aktarim_->onizleme;
    p = exchange::preview_import(std::move(*file), stored);

    const QStringList summary = {
        aktarim_metni(lines::kToAdd).arg(p.to_add()),
        aktarim_metni(lines::kToLookUp).arg(p.to_look_up.size()),
        aktarim_metni(lines::kDuplicates).arg(p.duplicates),
        aktarim_metni(lines::kWrongLines).arg(p.wrong.size()),
    };
    cop_ozet.set_text(summary.join(u'\n'));
    QStringList wrong;
    const auto text = [this](int line) -> const QString& { return aktarim_metni(line); };
    for (std::size_t i = 0; i < p.wrong.size() && i < kListedWrongLines; ++i)
        wrong.append(aktarim_metni(lines::kWrongLine).arg(p.wrong[i].line).arg(fault_text(p.wrong[i], text)));
    if (p.wrong.size() > kListedWrongLines)
        wrong.append(aktarim_metni(lines::kMore).arg(p.wrong.size() - kListedWrongLines));
    cop_hatalar.set_text(wrong.join(u'\n'));
    cop_hatalar.set_active(!wrong.isEmpty());
    csv_onizleme_paneli.set_active(true);
    shared.gosterilenpanel = kImportPreview;
    return true;
}

bool menuhareket::aktarim_suruyor() const {
    return aktarim_ && aktarim_->suruyor;
}

bool menuhareket::aktarim_sorguluyor() const {
    return aktarim_suruyor() && coklu_.has_value();
}

int menuhareket::aktarim_bekleyen_sorgular() const {
    return aktarim_ ? static_cast<int>(aktarim_->onizleme.to_look_up.size()) : 0;
}

void menuhareket::csv_vazgec_buton() {
    aktarim_.reset();
    back_to_main(csv_onizleme_paneli);
}

void menuhareket::csv_onayla_buton() {
    // A run of lookups in progress (its busy panel covers the screen) is never joined by another.
    if (!aktarim_ || aktarim_->suruyor || coklu_)
        return;
    back_to_main(csv_onizleme_paneli);
    CsvAktarimi& a = *aktarim_;
    if (a.onizleme.to_add() == 0) {
        aktarim_.reset();
        son_aktarim_yazildi_ = true; // nothing to store is no failure
        uyari_goster(aktarim_metni(lines::kNothingToImport));
        return;
    }
    a.suruyor = true;
    son_aktarim_yazildi_ = false;
    if (a.onizleme.to_look_up.empty()) {
        aktarimi_yaz();
        return;
    }
    // The names without dates go through the paced lookups of a multi-domain add.
    QStringList names;
    for (const exchange::RowPlace& place : a.onizleme.to_look_up) {
        const hizmetTablosu kayit = a.onizleme.row(place).kayit;
        names.append(kayit.domain);
        a.sorgulanacak.insert(kayit.domain, kayit);
    }
    shared.domainsonuc.clear();
    CokluCalisma run;
    run.names = static_cast<int>(names.size());
    run.judge = [this](const QString& domain, const QString& answer) { aktarim_sorgusu(domain, answer); };
    run.finish = [this] { aktarimi_yaz(); };
    coklu_ = std::move(run);
    islemdevamediyor_paneli.set_active(true);
    coklu_ilerleme_goster();
    scheduler_.start(sirali_sorgula(std::move(names)));
}

void menuhareket::aktarim_sorgusu(const QString& domain, const QString& answer) {
    const std::optional<DomainKarari> karar = sorgu_karari(domain, answer);
    if (!karar)
        return;
    hizmetTablosu k = aktarim_->sorgulanacak.take(domain);
    k.register_ = karar->values->registerer.trimmed();
    k.bastarih = karar->values->bas_tarih;
    k.bittarih = karar->values->bit_tarih;
    aktarim_->sorgulanan.push_back(std::move(k));
}

namespace {

// Enough for a few milliseconds a frame, so that the window stays responsive and shows the progress.
constexpr std::size_t kRecordsPerFrame = 500;
constexpr std::size_t kRecordsReconciledPerFrame = 500;
// Without a window, steps are as large as memory allows: each page of reminders is a commit that
// waits for the disk.
constexpr std::size_t kRecordsPerStep = 20'000;
constexpr std::size_t kRecordsReconciledPerStep = 10'000;

} // namespace

void menuhareket::aktarimi_yaz() {
    islemdevamediyor_paneli.set_active(true);
    scheduler_.start(aktarimi_sakla(aktarim_));
}

void menuhareket::aktarim_ilerlemesi(int line, std::size_t done, std::size_t total) {
    islemdevam_ilerleme.set_active(true);
    islemdevam_ilerleme.set_text(
        context_.localizations.language(shared.dildegeri, line).arg(done).arg(total));
}

// Every heavy step is spread over frames and holds a step's worth at a time: the records, read again
// from the file one by one, are written in steps of one transaction; then the reminders are brought in
// line a page of records at a time (each page is whole; a crash between two is mended by the next
// start's reconciliation).
platform::Task menuhareket::aktarimi_sakla(std::shared_ptr<const CsvAktarimi> a) {
    const QDate today = context_.platform.clock.now().date();
    const std::size_t total = a->onizleme.dated.size() + a->sorgulanan.size();
    bool stored = false;
    {
        // The dated rows the preview found, then the domains looked up.
        auto record = [a, today](std::size_t i) {
            const std::size_t dated = a->onizleme.dated.size();
            hizmetTablosu k =
                i < dated ? a->onizleme.row(a->onizleme.dated[i]).kayit : a->sorgulanan[i - dated];
            exchange::settle(k, today);
            return k;
        };
        std::optional<exchange::ImportWriter> writer;
        try {
            writer.emplace(db, total, std::move(record), context_.platform.clock.now());
        } catch (const std::exception& e) {
            context_.platform.log.error(QString::fromUtf8(e.what()));
        }
        while (writer && !writer->done() &&
               writer->step(context_.window ? kRecordsPerFrame : kRecordsPerStep)) {
            aktarim_ilerlemesi(reminder_lines::kRecordsStored, writer->written(), total);
            co_await scheduler_.pause(0);
        }
        stored = writer && writer->finish();
    }
    a.reset();
    son_aktarim_yazildi_ = stored;
    if (!stored) {
        aktarim_.reset();
        islemdevamediyor_paneli.set_active(false);
        islemdevam_ilerleme.set_active(false);
        context_.platform.log.error(u"The import stored nothing: a record could not be written."_s);
        uyari_goster(aktarim_metni(lines::kNothingImported));
        co_return;
    }
    // The file's bytes and the records looked up are no longer needed; the import goes on until its
    // reminders are set.
    if (aktarim_) {
        aktarim_->onizleme = {};
        aktarim_->sorgulanan = {};
    }

    // The records carry their reminders' identifiers; the reminders follow from them.
    bool reminders_kept = false;
    {
        reminders::Uzlastirma walk(db, notifications_, context_.platform.log, context_.platform.clock.now(),
                                   hatirlatma_metinleri(true), hatirlatma_metinleri(false),
                                   sertifika_hatirlatmalari());
        while (!walk.adim(context_.window ? kRecordsReconciledPerFrame : kRecordsReconciledPerStep)) {
            aktarim_ilerlemesi(reminder_lines::kRemindersSet, walk.yurunen(), walk.yuvalar());
            co_await scheduler_.pause(0);
        }
        reminders_kept = walk.sonuc().ok;
    }
    notifications_.take_failure();
    hatirlatmalar_eksik_ = !reminders_kept;

    aktarim_.reset();
    islemdevamediyor_paneli.set_active(false);
    islemdevam_ilerleme.set_active(false);
    if (!shared.domainsonuc.empty()) {
        domainsonuclistele_paneli.set_active(true);
        shared.domainsonuc_listele_emri = 1;
        shared.gosterilenpanel = kResults;
    }
    uyari_goster(reminders_kept ? aktarim_metni(lines::kImported).arg(total) : eksik_hatirlatma_metni());
    // A command-line run lists nothing: reading every record back would only cost its memory.
    if (context_.window)
        hizmet_degerlendirme();
}
