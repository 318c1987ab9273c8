// A language change in the real window, offscreen: store the new language, rebuild the whole screen
// with its widgets and run start-up again (one frame), then the new screen's first frame, which lists
// the records. Both frames are timed; the counter gives the longer of the two.
#include "records.h"
#include "rendered_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

void BM_LanguageChange(benchmark::State& state) {
    RenderedApp shown(portfolio(static_cast<int>(state.range(0)), AppDriver::default_now().date()));
    AppDriver& app = shown.app;
    MainWindow& window = *shown.window;
    int next = 0;
    int changes = 0;
    double longest_frame_ms = 0;
    for (auto _ : state) {
        app.press(u"menu_dil_buton");
        app.element(u"dil").select(next);
        app.press(u"dilpaneli_kaydetbuton");
        for (int frame = 0; frame < 2; ++frame) { // the rebuild and start-up, then the first frame
            QElapsedTimer clock;
            clock.start();
            window.frame();
            longest_frame_ms = std::max(longest_frame_ms, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        changes += app.shared().dildegeri == next && app.row_count() > 0 ? 1 : 0;
        next = next == 0 ? 1 : 0;
    }
    state.counters["changed"] = benchmark::Counter(changes, benchmark::Counter::kAvgIterations);
    state.counters["records"] = static_cast<double>(state.range(0));
    state.counters["longest_frame_ms"] = longest_frame_ms;
}
BENCHMARK(BM_LanguageChange)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
