// An import of 10,000 lines asking for all four reminders, into the real files: manager.db and the
// desktop's reminder store, as `vade --import-csv FILE --yes` and the window's Import store them.
#include "app_driver.h"
#include "desktop/desktop_notifications.h"
#include "desktop/reminder_store.h"
#include "exchange/import_store.h"
#include "exchange/record_csv.h"
#include "storage/veritabani.h"
#include "tracking/reminder_reconcile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 10'000;
const QDateTime kNow(QDate(2025, 3, 14), QTime(14, 30));
const reminders::Texts kTexts = {u" expires soon"_s,
                                 {u"in 3 days"_s, u"in 7 days"_s, u"in 15 days"_s, u"in 30 days"_s}};

QByteArray csv_file() {
    std::vector<hizmetTablosu> records;
    for (int i = 0; i < kLines; ++i) {
        hizmetTablosu r;
        r.hizmettur = i % 10 == 0 ? 2 : 1;
        r.domain = u"import-%1.com"_s.arg(i);
        r.register_ = u"Registrar"_s;
        r.bastarih = u"2020-01-01"_s;
        r.bittarih = kNow.date().addDays(40 + i % 700).toString(u"yyyy-MM-dd"_s);
        r.notification1Var = r.notification2Var = r.notification3Var = r.notification4Var = 1;
        records.push_back(r);
    }
    return exchange::records_csv(records, kNow.date());
}

// A fresh data folder with the template manager.db and the desktop's reminder store.
struct DataFolder {
    QTemporaryDir dir;
    QString path = dir.path(); // outlives the store and the database, which keep it
    bool copied = QFile::copy(test_assets_folder() + u"/manager.db"_s, path + u"/manager.db"_s);
    RecordingLog log;
    FakeClock clock{kNow};
    veritabani db{path, log, {}};
    DesktopNotifications device{path, clock, log, QDBusConnection(u"none"_s)};
    NotificationManager manager{device};

    // What the import stores: the file's records with their days counted, then their reminders.
    bool import(const QByteArray& file) {
        const exchange::ImportPreview preview = exchange::preview_import(file, {});
        std::vector<hizmetTablosu> records;
        records.reserve(preview.dated.size());
        for (exchange::ImportRow& row : preview.rows(preview.dated)) {
            exchange::settle(row.kayit, kNow.date());
            records.push_back(std::move(row.kayit));
        }
        return exchange::store_all(db, records, kNow) &&
               reminders::uzlastir(db, manager, log, kNow, kTexts, kTexts).ok;
    }
};

// From the file's bytes to every record and reminder committed.
void BM_ImportWithReminders(benchmark::State& state) {
    const QByteArray file = csv_file();
    std::size_t reminders_kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<DataFolder>();
        state.ResumeTiming();

        if (!folder->import(file))
            state.SkipWithError("the import failed");

        state.PauseTiming();
        reminders_kept = ReminderStore(folder->path).all().size();
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["reminders"] = static_cast<double>(reminders_kept);
}
BENCHMARK(BM_ImportWithReminders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What each start pays once the reminders are in line: the records and the held reminders read and
// compared (the window's first frames, and the import's frame between its records and reminders).
void BM_ReconcileInLine(benchmark::State& state) {
    DataFolder folder;
    if (!folder.import(csv_file()))
        state.SkipWithError("the import failed");
    for (auto _ : state)
        if (reminders::uzlastir(folder.db, folder.manager, folder.log, kNow, kTexts, kTexts).scheduled != 0)
            state.SkipWithError("not in line");
}
BENCHMARK(BM_ReconcileInLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
