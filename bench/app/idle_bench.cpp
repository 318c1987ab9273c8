// An idle window in the real front end, offscreen: records shown, nothing pending. Counts the
// frames it runs and how often its thread wakes (voluntary context switches of the GUI thread) over
// ten seconds; the floor is about once a minute.
#include "records.h"
#include "rendered_app.h"

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

long thread_wakes() {
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match = QRegularExpression(QStringLiteral("voluntary_ctxt_switches:\\s*(\\d+)"))
                           .match(QString::fromUtf8(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

void wait_ms(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_IdleWindow(benchmark::State& state) {
    RenderedApp shown(portfolio(1000, AppDriver::default_now().date()));
    wait_ms(1000); // what start-up left pending settles
    for (auto _ : state) {
        const int frames = shown.window->frames_run();
        const long wakes = thread_wakes();
        wait_ms(10'000);
        state.counters["frames_per_10s"] = shown.window->frames_run() - frames;
        state.counters["wakes_per_10s"] = static_cast<double>(thread_wakes() - wakes);
    }
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
