// A language change in the real window, offscreen: store the new language, rebuild the whole screen
// with its widgets and run start-up again (one frame), then the new screen's first frame, which lists
// the records. Both frames are timed; the counter gives the longer of the two. Beside it, the same
// change against its floor: a plain list of as many rows that only replaces its texts.
#include "records.h"
#include "rendered_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The floor: a window of the app's size with a list of the same rows, whose change of language
// replaces the rows' texts and paints.
struct TextSwapFloor {
    explicit TextSwapFloor(int rows) {
        for (const char* language : {"Expiry date", "Bitiş tarihi"}) {
            QStringList& texts = languages.emplace_back();
            for (int row = 0; row < rows; ++row)
                texts.append(QStringLiteral("portfolio-%1.com\n%2: 2027-01-01")
                                 .arg(row)
                                 .arg(QString::fromUtf8(language)));
        }
        window.resize(420, 860);
        auto* layout = new QVBoxLayout(&window);
        list = new QListView;
        list->setUniformItemSizes(true);
        list->setModel(&model);
        layout->addWidget(list);
        model.setStringList(languages[0]);
        window.show();
        QCoreApplication::processEvents();
    }
    // The view lays its rows out on a timer of its own: laid out and painted here, so that none of
    // its work falls into the next measurement. Only posted events are handled, no timers: the app's
    // window in the same process would otherwise run one of its frames in here now and then.
    void change(int to) {
        model.setStringList(languages[static_cast<std::size_t>(to)]);
        QCoreApplication::sendPostedEvents();
        list->doItemsLayout();
        window.repaint();
    }
    QListView* list = nullptr;
    std::vector<QStringList> languages;
    QStringListModel model;
    QWidget window;
};

double elapsed_ms(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Vade and its floor alternately, each change painted; the ratio is the median of the paired ratios.
void BM_LanguageChangeAgainstFloor(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    RenderedApp shown(portfolio(rows, AppDriver::default_now().date()));
    TextSwapFloor floor(rows);
    std::vector<double> vade_ms, floor_ms, ratios;
    int next = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        shown.app.press(u"menu_dil_buton");
        shown.app.element(u"dil").select(next);
        shown.app.press(u"dilpaneli_kaydetbuton");
        shown.window->frame();
        shown.window->frame();
        QCoreApplication::processEvents();
        shown.window->repaint();
        vade_ms.push_back(elapsed_ms(clock));
        QCoreApplication::sendPostedEvents(); // what the app left for later is not the floor's
        clock.restart();
        floor.change(next);
        floor_ms.push_back(elapsed_ms(clock));
        ratios.push_back(vade_ms.back() / std::max(floor_ms.back(), 1e-3));
        next = next == 0 ? 1 : 0;
    }
    state.counters["vade_ms"] = median(vade_ms);
    state.counters["floor_ms"] = median(floor_ms);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_LanguageChangeAgainstFloor)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
