// The longest callbacks of the real window, offscreen, with a large portfolio: what runs before the
// window opens (start-up and the first frame, which lists the records), the frame that handles the
// market answer (an evaluation and a list rebuild), and the tab switches, each with its paint.
#include "records.h"
#include "rendered_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

double ms_since(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The longer of two callbacks, in milliseconds: `work` (a click's handler, an answer's arrival), and
// the frame after it with the paint of what changed.
template <class Work> double timed(MainWindow& window, Work work) {
    QElapsedTimer clock;
    clock.start();
    work();
    const double handler = ms_since(clock);
    clock.restart();
    window.frame();
    window.repaint();
    return std::max(handler, ms_since(clock));
}

void BM_Frames(benchmark::State& state) {
    AppDriver app;
    app.seed_language(1);
    app.seed_bulk(portfolio(static_cast<int>(state.range(0)), app.clock.now().date()));
    app.http = FakeHttp(); // the market answers when the benchmark says so
    MainWindow window(app.app());

    QElapsedTimer opening;
    opening.start();
    app.start();
    window.frame();
    const double before_opening_ms = ms_since(opening);

    double answer_ms = 0, tab_ms = 0, longest = 0;
    int rounds = 0;
    window.show();
    for (auto _ : state) {
        const double answer = timed(window, [&] {
            if (!app.http.answer_next(QStringLiteral("0"))) {
                // Later rounds: the answer of a list request, handed over as the request's task does.
                app.shared().server_cevap = QStringLiteral("0");
                app.shared().server_fonk_no = 1;
                app.shared().server_cevap_durum = true;
            }
        });
        const double past = timed(window, [&] { app.press(u"gecmishizmet_buton"); });
        const double upcoming = timed(window, [&] { app.press(u"yaklasanhizmet_buton"); });
        answer_ms += answer;
        tab_ms += (past + upcoming) / 2;
        longest = std::max({longest, answer, past, upcoming});
        ++rounds;
    }
    state.counters["before_opening_ms"] = before_opening_ms;
    state.counters["market_answer_frame_ms"] = answer_ms / rounds;
    state.counters["tab_switch_ms"] = tab_ms / rounds;
    state.counters["longest_frame_ms"] = longest;
    state.counters["rows"] = app.row_count();
}
BENCHMARK(BM_Frames)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
