// The bar above the list on a large portfolio: what one keystroke in the search box costs, from the
// text in the box to the list rebuilt in the screen model, within the frame that follows it.
#include "app_driver.h"
#include "records.h"

#include <benchmark/benchmark.h>

namespace {

// A user types a name letter by letter, then deletes it again: each iteration is one keystroke and
// its frame. Typing narrows the last matches; deleting searches the whole list again.
void BM_SearchKeystroke(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    const QString name = QStringLiteral("portfolio-4711");
    std::vector<QString> keystrokes;
    for (qsizetype n = 1; n <= name.size(); ++n)
        keystrokes.push_back(name.left(n));
    for (qsizetype n = name.size() - 1; n >= 0; --n)
        keystrokes.push_back(name.left(n));
    std::size_t next = 0;
    for (auto _ : state) {
        app->element(u"search_box").set_text(keystrokes[next]);
        app->frames(1);
        next = (next + 1) % keystrokes.size();
    }
    state.counters["rows"] = static_cast<double>(app->row_count());
}
BENCHMARK(BM_SearchKeystroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst keystroke: a first letter that almost every record matches, searched in the whole list.
void BM_SearchFirstLetter(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        app->element(u"search_box").set_text(typed ? QStringLiteral("o") : QString());
        app->frames(1);
    }
}
BENCHMARK(BM_SearchFirstLetter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A keystroke while the list is in another order: the order's permutation is made once, on the first.
void BM_SearchKeystrokeByName(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    app->element(u"order_choice").select(1);
    app->frames(1);
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        app->element(u"search_box")
            .set_text(typed ? QStringLiteral("portfolio-9") : QStringLiteral("portfolio-"));
        app->frames(1);
    }
}
BENCHMARK(BM_SearchKeystrokeByName)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Choosing another order: the first choice of an order sorts the whole list.
void BM_OrderChoice(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new evaluation, so that each order is sorted anew and not taken from the last one.
        app->press(u"yaklasanhizmet_buton");
        app->frames(1);
        order = order % 3 + 1;
        state.ResumeTiming();
        app->element(u"order_choice").select(order);
        app->frames(1);
    }
}
BENCHMARK(BM_OrderChoice)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
