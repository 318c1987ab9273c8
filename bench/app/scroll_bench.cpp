// Scrolling the rendered service list of a large portfolio in the real window, offscreen: each
// iteration moves the list by one wheel step and paints the viewport, as one displayed frame does.
#include "records.h"
#include "rendered_app.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

void BM_ScrollFrame(benchmark::State& state) {
    RenderedApp shown(portfolio(static_cast<int>(state.range(0)), AppDriver::default_now().date()));
    MainWindow& window = *shown.window;
    auto* list = shown.widget<QListView>(u"hizmetlistesi");
    QScrollBar* bar = list->verticalScrollBar();
    int step = 120;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        window.frame();
        list->viewport()->repaint();
    }
    state.counters["rows"] = list->model()->rowCount();
    state.counters["viewport_height"] = list->viewport()->height();
    state.counters["scroll_range"] = bar->maximum();
}
BENCHMARK(BM_ScrollFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
