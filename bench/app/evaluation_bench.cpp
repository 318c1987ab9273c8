// An upcoming evaluation of a large portfolio with the list rebuild of the screen model.
#include "app_driver.h"
#include "records.h"

#include <benchmark/benchmark.h>

namespace {

// Steady state: the stored days are already right, nothing is written.
void BM_EvaluationAndListRebuild(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        app->press(u"yaklasanhizmet_buton");
        app->frames(1);
    }
    state.counters["rows"] = static_cast<double>(app->row_count());
}
BENCHMARK(BM_EvaluationAndListRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves apart: the evaluation alone, and the list view's rebuild alone.
void BM_EvaluationOnly(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        app->app().screen().controller().hizmet_degerlendirme();
        app->shared().listele_emri = 0;
    }
}
BENCHMARK(BM_EvaluationOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListRebuildOnly(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        app->shared().listele_emri = 1;
        app->frames(1);
    }
}
BENCHMARK(BM_ListRebuildOnly)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new day: every record's remaining days change and are written in one transaction.
void BM_EvaluationOnANewDay(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        app->clock.set(app->clock.now().addDays(1));
        app->press(u"yaklasanhizmet_buton");
        app->frames(1);
    }
}
BENCHMARK(BM_EvaluationOnANewDay)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
