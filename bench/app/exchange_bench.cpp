// The records' exchange with files on a portfolio of 10,000: the exports, and the preview of an import.
#include "app_driver.h"
#include "exchange/files.h"
#include "exchange/import_store.h"
#include "exchange/record_csv.h"
#include "records.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRecords = 10'000;

// Reads the records (as the app holds them), formats them and writes the file.
void BM_ExportCsv(benchmark::State& state) {
    auto app = started_app(kRecords);
    const QString path = app->data_folder() + u"/out.csv"_s;
    for (auto _ : state)
        if (!exchange::export_csv(app->context().db, path, app->clock.now()).isEmpty())
            state.SkipWithError("the export failed");
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportCalendar(benchmark::State& state) {
    auto app = started_app(kRecords);
    const QString path = app->data_folder() + u"/out.ics"_s;
    for (auto _ : state)
        if (!exchange::export_calendar(app->context().db, path, app->clock.now()).isEmpty())
            state.SkipWithError("the export failed");
}
BENCHMARK(BM_ExportCalendar)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file of 10,000 lines, half of them names already stored: the menu's preview from reading the
// file to the filled panel (no lookups are made before the user confirms).
void BM_ImportPreview(benchmark::State& state) {
    auto app = started_app(kRecords);
    const QDate today = app->clock.now().date();
    std::vector<hizmetTablosu> file_records = portfolio(kRecords / 2, today);
    for (hizmetTablosu& r : portfolio(kRecords / 2, today)) {
        r.domain = u"new-"_s + r.domain;
        file_records.push_back(r);
    }
    const QString path = app->data_folder() + u"/in.csv"_s;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(exchange::records_csv(file_records, today));
    file.close();
    menuhareket& controller = app->app().screen().controller();
    for (auto _ : state) {
        if (!controller.csv_onizle(path))
            state.SkipWithError("the preview failed");
        controller.csv_vazgec_buton();
    }
}
BENCHMARK(BM_ImportPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// The confirmed store of 10,000 records in one transaction, each run on a fresh database.
void BM_ImportStore(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        AppDriver app;
        app.provision();
        app.start();
        std::vector<hizmetTablosu> records = portfolio(kRecords, app.clock.now().date());
        for (hizmetTablosu& r : records)
            exchange::settle(r, app.clock.now().date());
        state.ResumeTiming();
        if (!exchange::store_all(app.context().db, records, app.clock.now()))
            state.SkipWithError("the store failed");
    }
}
BENCHMARK(BM_ImportStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The whole confirmation from the menu: 10,000 dated records stored, each with two reminders
// scheduled and their identifiers written, the alert and the new evaluation.
void BM_ImportConfirm(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        AppDriver app;
        app.seed_language(1);
        app.start();
        app.frames(2);
        std::vector<hizmetTablosu> records = portfolio(kRecords, app.clock.now().date());
        for (hizmetTablosu& r : records)
            r.notification1Var = r.notification4Var = 1;
        const QString path = app.data_folder() + u"/in.csv"_s;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(exchange::records_csv(records, app.clock.now().date()));
        file.close();
        menuhareket& controller = app.app().screen().controller();
        controller.csv_onizle(path);
        state.ResumeTiming();
        controller.csv_onayla_buton();
        // The records and reminders are stored a step a frame: the confirmation ends with the last.
        for (int frame = 0; frame < 100'000 && controller.aktarim_suruyor(); ++frame)
            app.frames(1);
        if (!controller.son_aktarim_yazildi())
            state.SkipWithError("the import failed");
    }
}
BENCHMARK(BM_ImportConfirm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
