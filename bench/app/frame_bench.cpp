// The longest callbacks of the real window, offscreen, with a large portfolio: what runs before the
// window opens (start-up and the first frame, which lists the records), the frame that handles the
// market answer (an evaluation and a list rebuild), and the tab switches, each with its paint.
#include "exchange/record_csv.h"
#include "records.h"
#include "rendered_app.h"
#include "tracking/remaining_days.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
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
    // The seeded days are a day old, as on the first start of a day: the app writes them on a thread
    // of its own (BM_FirstStartOfADay times that start), and the rounds below begin once it is done.
    app.context().days.set_runner({});
    MainWindow window(app.app());

    QElapsedTimer opening;
    opening.start();
    app.start();
    window.frame();
    const double before_opening_ms = ms_since(opening);

    double answer_ms = 0, tab_ms = 0, longest = 0;
    int rounds = 0;
    window.show();
    window.frame(); // hands the day's writes over
    while (app.context().days.busy())
        QThread::msleep(1);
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

// Start-up on the first start of a day: every stored day is one too many, as after a night, against a
// start whose stored days are already right. What runs before the window opens, the longest of the
// next frames (those that hand the day's changes to the writer), and the market answer's frame once
// the writer is done (its evaluation reads the records the writer changed).
void BM_FirstStartOfADay(benchmark::State& state) {
    const bool new_day = state.range(1) != 0;
    double before_opening_ms = 0, next_frames_ms = 0, answer_ms = 0;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppDriver app;
        app.seed_language(1);
        std::vector<hizmetTablosu> records =
            portfolio(static_cast<int>(state.range(0)), app.clock.now().date());
        const QDate counted_on = new_day ? app.clock.now().date().addDays(-1) : app.clock.now().date();
        for (hizmetTablosu& r : records)
            r.kalangunsayisi = std::max(0, kalan_gun(counted_on, r.bittarih).value_or(0));
        app.seed_bulk(records);
        app.http = FakeHttp();
        app.context().days.set_runner({}); // a thread of its own, as in the app
        MainWindow window(app.app());
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        app.start();
        window.frame();
        window.show();
        window.repaint();
        before_opening_ms += ms_since(clock);
        double longest = 0;
        for (int frame = 0; frame < 3; ++frame) {
            clock.restart();
            window.frame();
            window.repaint();
            longest = std::max(longest, ms_since(clock));
        }
        next_frames_ms += longest;
        state.PauseTiming();
        while (app.context().days.busy())
            QThread::msleep(1);
        state.ResumeTiming();
        // The task takes the answer in one frame, and the next evaluates.
        const double answered = timed(window, [&] {
            if (!app.http.answer_next(QStringLiteral("0")))
                state.SkipWithError("no market request to answer");
        });
        answer_ms += std::max(answered, timed(window, [] {}));
        ++rounds;
    }
    state.counters["before_opening_ms"] = before_opening_ms / rounds;
    state.counters["longest_next_frame_ms"] = next_frames_ms / rounds;
    state.counters["market_answer_frame_ms"] = answer_ms / rounds;
}
BENCHMARK(BM_FirstStartOfADay)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"records", "new_day"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// An import of 10,000 dated lines, each asking for all four reminders, confirmed in the real window
// over a portfolio of 10,000: the preview's callback, then every frame until the import has ended (its
// records, its reminders, and the evaluation and list that follow), each with its paint. The longest
// of them is what the user feels.
void BM_WindowImport(benchmark::State& state) {
    double preview_ms = 0, longest_ms = 0, frames = 0;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppDriver app;
        app.seed_language(1);
        app.seed_bulk(portfolio(10'000, app.clock.now().date()));
        app.http = FakeHttp();
        std::vector<hizmetTablosu> lines = portfolio(10'000, app.clock.now().date().addDays(40));
        for (hizmetTablosu& r : lines) {
            r.domain = QStringLiteral("new-") + r.domain;
            r.notification1Var = r.notification2Var = r.notification3Var = r.notification4Var = 1;
        }
        const QString path = app.data_folder() + QStringLiteral("/in.csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(exchange::records_csv(lines, app.clock.now().date()));
        file.close();
        MainWindow window(app.app());
        app.start();
        window.frame();
        window.show();
        window.repaint();
        menuhareket& controller = app.app().screen().controller();
        state.ResumeTiming();

        preview_ms += timed(window, [&] { controller.csv_onizle(path); });
        double longest = timed(window, [&] { controller.csv_onayla_buton(); });
        int count = 1;
        while (controller.aktarim_suruyor() && count < 10'000) {
            longest = std::max(longest, timed(window, [] {}));
            ++count;
        }
        longest = std::max(longest, timed(window, [] {})); // the frame after the last step
        if (!controller.son_aktarim_yazildi())
            state.SkipWithError("the import failed");
        longest_ms += longest;
        frames += count;
        ++rounds;
    }
    state.counters["preview_ms"] = preview_ms / rounds;
    state.counters["longest_frame_ms"] = longest_ms / rounds;
    state.counters["frames"] = frames / rounds;
}
BENCHMARK(BM_WindowImport)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
