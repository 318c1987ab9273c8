// The scheduled refresh among many records: choosing whom to ask next, and applying a renewal with
// its reminder changes and the row rewritten.
#include "app_driver.h"
#include "records.h"
#include "refresh/next_records.h"
#include "refresh/refresher.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Times the choice alone, with no app running: the records and their states are built once and
// stay the same for every pass.
void BM_ChooseNext(benchmark::State& state) {
    const QDate today = AppDriver::default_now().date();
    std::vector<hizmetTablosu> records = portfolio(static_cast<int>(state.range(0)), today);
    yenileme::Durumlar states;
    const qint64 now = AppDriver::default_now().toSecsSinceEpoch();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // portfolio() sets no ID, and the states below are keyed by it, so the records are
        // numbered from 1 here.
        records[i].ID = static_cast<int>(i) + 1;
        // The same formula portfolio() uses for the expiry date, so the two agree: record 0 lapsed
        // 73 days ago, record 73 expires today and record 729 has 656 days left.
        records[i].kalangunsayisi = static_cast<int>(i % 730) - 73;
        // Two thirds confirmed at some time over the last three days, the rest never.
        if (i % 3 != 0)
            states[records[i].ID] = {records[i].ID,
                                     false,
                                     now - static_cast<qint64>(i % 259'200),
                                     0,
                                     {},
                                     false,
                                     {},
                                     {},
                                     {},
                                     {},
                                     {},
                                     {}};
    }
    // The records are moved into the list, so the vector is not to be read after this line; the
    // IDs and day counts have to be set before it.
    const RecordList list(std::move(records));
    for (auto _ : state)
        benchmark::DoNotOptimize(yenileme::siradakiler(list, states, now, 1));
}
BENCHMARK(BM_ChooseNext)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each pass renews the same domain once more and times the applying together with the frame that
// follows.
void BM_ApplyRenewal(benchmark::State& state) {
    auto app = started_app(static_cast<int>(state.range(0)));
    menuhareket& controller = app->app().screen().controller();
    // A listed domain with two reminders on.
    hizmetTablosu target = app->shared().listelenecekhizmetler[5];
    // Set on the local copy only, which is what the first pass hands to uygula; the listed record
    // is not touched here.
    target.notification1Var = target.notification4Var = 1;
    // The date has to parse: from an invalid QDate, addDays stays invalid and the answers would
    // carry an empty expiry.
    QDate expiry = QDate::fromString(target.bittarih, Qt::ISODate);
    int n = 0;
    for (auto _ : state) {
        // One day later than the pass before, and a new registrar name with it (R0, R1, ...), so
        // no two answers are alike and every pass brings a later expiry.
        expiry = expiry.addDays(1);
        const QString answer = u"Registrar: R%1\nRegistrar IANA ID: 1\nCreation Date: 2020-01-01T00:00:00Z\n"
                               u"Registry Expiry Date: %2T00:00:00Z\nDomain Status: ok"_s.arg(n++)
                                   .arg(expiry.toString(Qt::ISODate));
        // The record that comes back becomes the next pass's target, so each renewal starts from
        // the result of the last one and not from the record first copied.
        const yenileme::Karar karar = controller.yenileyici()->uygula(target, answer);
        target = karar.kayit;
        app->frames(1);
    }
    // Read once after the last pass: the reminders pending for the whole app, not for this domain
    // alone.
    state.counters["pending"] = static_cast<double>(app->notifications.pending.size());
}
BENCHMARK(BM_ApplyRenewal)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
