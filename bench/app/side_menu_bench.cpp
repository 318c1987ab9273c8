// The side menu's slide in the real window, offscreen, over a list of records: the CPU time one slide
// costs and the longest gap between two painted steps of it, as the display would show them.
#include "desktop/side_menu_slide.h"
#include "records.h"
#include "rendered_app.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

namespace {

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Notes the time of every paint of the widget it watches.
struct PaintClock : QObject {
    QElapsedTimer clock;
    std::vector<qint64> times;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            times.push_back(clock.elapsed());
        return false;
    }
    // The longest wait for a painted step from `start` until the slide is over at `end`.
    qint64 longest_gap(qint64 start, qint64 end) const {
        qint64 previous = start;
        qint64 longest = 0;
        for (qint64 t : times) {
            if (t < start || t > end)
                continue;
            longest = std::max(longest, t - previous);
            previous = t;
        }
        return longest;
    }
};

void BM_SideMenuSlide(benchmark::State& state) {
    RenderedApp shown(portfolio(static_cast<int>(state.range(0)), AppDriver::default_now().date()));
    AppDriver& app = shown.app;
    MainWindow& window = *shown.window;
    QWidget* card = shown.widget(u"yanpanel_icerik");
    PaintClock paints;
    paints.clock.start();
    // The slide's steps are painted by one widget of the menu's layer.
    shown.widget(u"yanpanel")
        ->findChild<QWidget*>(QStringLiteral("yanpanel_kayma"))
        ->installEventFilter(&paints);
    // The list beneath should not repaint while the menu moves over it.
    PaintClock list_paints;
    list_paints.clock.start();
    qobject_cast<QAbstractScrollArea*>(shown.widget(u"hizmetlistesi"))
        ->viewport()
        ->installEventFilter(&list_paints);

    // One slide each way first: the very first paints of a run load fonts and glyphs.
    for (QStringView button : {u"hareketebasla", u"gerihareket"}) {
        app.press(button);
        window.frame();
        QEventLoop loop;
        QTimer::singleShot(SideMenuSlide::kSlideMs + 50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    paints.times.clear();
    list_paints.times.clear();

    double cpu_ms = 0;
    double press_ms = 0;
    int frames = 0;
    qint64 longest_gap = 0;
    int slides = 0;
    bool open = false;
    for (auto _ : state) {
        open = !open;
        const double cpu_before = thread_cpu_ms();
        const qint64 pressed = paints.clock.elapsed();
        app.press(open ? u"hareketebasla" : u"gerihareket");
        window.frame();
        press_ms += thread_cpu_ms() - cpu_before;
        // The event loop sleeps between the slide's steps, as the app's does.
        const int frames_before = window.frames_run();
        QEventLoop loop;
        QTimer::singleShot(SideMenuSlide::kSlideMs + 50, &loop, &QEventLoop::quit);
        loop.exec();
        cpu_ms += thread_cpu_ms() - cpu_before;
        frames += window.frames_run() - frames_before;
        if (card->x() != (open ? 0 : -card->width()))
            state.SkipWithError("the slide did not end in time");
        longest_gap = std::max(longest_gap, paints.longest_gap(pressed, pressed + SideMenuSlide::kSlideMs));
        ++slides;
    }
    state.counters["cpu_ms_per_slide"] = cpu_ms / slides;
    state.counters["press_ms"] = press_ms / slides;
    state.counters["frames"] = double(frames) / slides;
    state.counters["list_paints_per_slide"] = double(list_paints.times.size()) / slides;
    state.counters["steps_per_slide"] = double(paints.times.size()) / slides;
    state.counters["longest_gap_ms"] = static_cast<double>(longest_gap);
}
BENCHMARK(BM_SideMenuSlide)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
