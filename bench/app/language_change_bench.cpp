// A language change in the real window, offscreen: store the new language, rebuild the whole screen
// with its widgets, and run start-up again.
#include "records.h"
#include "rendered_app.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_LanguageChange(benchmark::State& state) {
    RenderedApp shown(portfolio(static_cast<int>(state.range(0)), AppDriver::default_now().date()));
    AppDriver& app = shown.app;
    MainWindow& window = *shown.window;
    int next = 0;
    int changes = 0;
    for (auto _ : state) {
        app.press(u"menu_dil_buton");
        app.element(u"dil").select(next);
        app.press(u"dilpaneli_kaydetbuton");
        window.frame(); // the rebuild and start-up run at the start of this frame
        changes += app.shared().dildegeri == next ? 1 : 0;
        next = next == 0 ? 1 : 0;
    }
    state.counters["changed"] = benchmark::Counter(changes, benchmark::Counter::kAvgIterations);
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LanguageChange)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
