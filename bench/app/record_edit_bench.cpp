// Saving, updating and deleting one record among many, each with the evaluation and the list rebuild
// it causes.
#include "app_driver.h"
#include "records.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The add-domain panel as a lookup leaves it, with two reminders on.
void looked_up(AppDriver& app, const QString& name) {
    app.element(u"dep_domain").set_text(name);
    app.element(u"dep_register").set_text(u"Registrar"_s);
    app.element(u"dep_bastarih").set_text(u"2020-01-01"_s);
    // Kept in step with the day count typed below: from 2025-03-14 there are 17 days left in
    // March, 30 in April and 14 in May, 61 in all.
    app.element(u"dep_bittarih").set_text(u"2025-05-14"_s);
    app.element(u"dep_kalangun").set_text(u"61"_s);
    app.element(u"toggle_3gun").set_on(true);
    app.element(u"toggle_30gun").set_on(true);
}

// Selects the record whose ID soneklenenID_bul gives and raises the click flag directly, with no
// row pressed; the frame then lets the app react. Call it after a save's frame and before pressing
// a button that works on the opened record.
void open_newest(AppDriver& app) {
    app.shared().secilenhizmetID = app.context().db.soneklenenID_bul();
    app.shared().domaintiklandi = 1;
    app.frames(1);
}

void BM_SaveDomain(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new name each pass, new-0.com, new-1.com and so on, so no pass saves a name a second
        // time. Filling the panel is left out of the time; the press and the frame after it are
        // what is measured.
        looked_up(*app, u"new-%1.com"_s.arg(n++));
        state.ResumeTiming();
        app->press(u"domain_kaydet_buton");
        app->frames(1);
    }
    state.counters["rows"] = static_cast<double>(app->row_count());
}
BENCHMARK(BM_SaveDomain)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateDomain(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    looked_up(*app, u"edited.com"_s);
    app->press(u"domain_kaydet_buton");
    app->frames(1);
    // Opened once, before the loop: the passes all update this one record.
    open_newest(*app);
    bool on = false;
    for (auto _ : state) {
        // The switch flips on every pass, on in the first and off in the second, so each update
        // carries a changed reminder setting.
        app->element(u"toggle_dgp_7gun").set_on(on = !on);
        app->press(u"domain_guncelle_buton");
        app->frames(1);
    }
}
BENCHMARK(BM_UpdateDomain)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeleteDomain(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        // Each pass first saves and opens its own record, untimed, so that the timed press has one
        // to delete and the list does not shrink from pass to pass.
        state.PauseTiming();
        looked_up(*app, u"doomed-%1.com"_s.arg(n++));
        app->press(u"domain_kaydet_buton");
        app->frames(1);
        open_newest(*app);
        state.ResumeTiming();
        app->press(u"hizmet_sil_buton");
        app->frames(1);
    }
    state.counters["rows"] = static_cast<double>(app->row_count());
}
BENCHMARK(BM_DeleteDomain)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
