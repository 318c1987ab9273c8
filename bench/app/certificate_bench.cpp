// The web certificate checks among many records: a day's answers applied (written in one commit,
// their reminders moved, the rows' words anew), and checks paced at most eight at once while every
// frame is timed.
#include "records.h"
#include "watch/certificate_checker.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace Qt::StringLiterals;
using platform::CertificateAnswer;

namespace {

// This thread's processor time: on a shared machine a frame's wall time also counts other programs.
double thread_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

CertificateAnswer served(const QDateTime& expires) {
    CertificateAnswer a;
    a.outcome = CertificateAnswer::Outcome::Served;
    a.expires = expires.toUTC();
    a.issuer = u"Bench CA"_s;
    a.names = {u"example.com"_s};
    a.trusted = a.name_matches = true;
    return a;
}

// Every domain's certificate answered, as a day's checks answer them: a thirtieth of them renewed (a
// certificate of 90 days is renewed about every 60), so that their reminders move; the rest unchanged.
void BM_ApplyADaysChecks(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    watch::CertificateChecker& checker = *app->app().screen().controller().sertifikaci();
    QDateTime expires = app->clock.now().addDays(20);
    std::vector<SertifikaKaydi> rows;
    for (const hizmetTablosu& r : app->shared().hizmetler)
        if (r.hizmettur == 1)
            rows.push_back(watch::certificates_of(r, {}).front());
    const CertificateAnswer unchanged = served(expires);
    for (const SertifikaKaydi& row : rows)
        checker.take(row, row.host, unchanged);
    checker.flush();
    int round = 0;
    for (auto _ : state) {
        ++round;
        const CertificateAnswer renewed = served(expires.addDays(60 * round));
        for (std::size_t i = 0; i < rows.size(); ++i)
            checker.take(rows[i], rows[i].host,
                         (i + static_cast<std::size_t>(round)) % 30 == 0 ? renewed : unchanged);
        checker.flush();
    }
    state.counters["certificates"] = static_cast<double>(rows.size());
    state.counters["reminders"] = static_cast<double>(app->notifications.pending.size());
}
BENCHMARK(BM_ApplyADaysChecks)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The app's frames while 1,000 certificates are checked: each answer comes a tenth of a second after
// it was asked; the longest frame and the most checks ever on their way at once are counted.
void BM_PacedChecks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = started_app(static_cast<int>(state.range(0) * 7 / 6) + 1);
        state.ResumeTiming();
        app->clock.advance_ms(61'000);
        double longest_ms = 0;
        double longest_cpu_ms = 0;
        std::size_t most = 0;
        for (int step = 0; step < 100'000 && app->certificates.answered < state.range(0); ++step) {
            most = std::max(most, app->certificates.asked.size());
            while (!app->certificates.asked.empty()) {
                const auto q = app->certificates.asked.front();
                app->certificates.answer(q.host, q.port, served(app->clock.now().addDays(30 + step % 300)));
            }
            app->clock.advance_ms(100);
            QElapsedTimer frame;
            frame.start();
            const double cpu = thread_ms();
            app->frames(1);
            longest_ms = std::max(longest_ms, static_cast<double>(frame.nsecsElapsed()) / 1e6);
            longest_cpu_ms = std::max(longest_cpu_ms, thread_ms() - cpu);
        }
        state.counters["longest_frame_ms"] = longest_ms;
        state.counters["longest_frame_cpu_ms"] = longest_cpu_ms;
        state.counters["most_at_once"] = static_cast<double>(most);
        state.counters["checked"] = app->certificates.answered;
    }
}
BENCHMARK(BM_PacedChecks)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
