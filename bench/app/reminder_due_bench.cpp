// The scheduler's look at the store over 40,000 pending reminders (10,000 records, four each): the due
// ones and the time of the next, as every timer wake-up and every start does it.
#include "desktop/reminder_store.h"
#include "desktop/reminder_time.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void BM_DueCheck(benchmark::State& state) {
    QTemporaryDir dir;
    ReminderStore store(dir.path());
    const QDateTime now(QDate(2025, 6, 1), QTime(9, 0));
    const int records = static_cast<int>(state.range(0));
    const int lead_days[] = {3, 7, 15, 30};
    for (int record = 0; record < records; ++record) {
        const QDate expiry = now.date().addDays(31 + record % 700);
        for (int slot = 0; slot < 4; ++slot)
            store.put({record * 4 + slot,
                       reminder_time::wall_key(QDateTime(expiry.addDays(-lead_days[slot]), QTime(10, 0))),
                       u"record-%1.com"_s.arg(record), u"expires soon"_s, u"channel_id"_s, false});
    }
    const QString now_key = reminder_time::wall_key(now);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.due(now_key));
        benchmark::DoNotOptimize(reminder_time::first_moment(*store.next_key()));
    }
    state.counters["pending"] = records * 4;
}
BENCHMARK(BM_DueCheck)->Arg(10'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
