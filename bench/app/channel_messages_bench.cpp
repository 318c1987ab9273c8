// Preparing the day's messages of the e-mail and web hook channels: the reminders due read from the
// store with what each channel has sent, the records read once, and one message per reminder (or the
// digest) made with its mail headers and JSON. Every record has a reminder due today: the worst day.
#include "channels/delivery_ledger.h"
#include "channels/mail_format.h"
#include "channels/reminder_messages.h"
#include "desktop/reminder_store.h"
#include "desktop/reminder_time.h"
#include "records.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct DueDay {
    explicit DueDay(int count) {
        app.seed_language(1);
        std::vector<hizmetTablosu> records = portfolio(count, app.clock.now().date());
        std::vector<StoredReminder> due;
        for (int i = 0; i < count; ++i) {
            records[i].notification1ID = 100'000 + i;
            records[i].notification1Var = 1;
            due.push_back({100'000 + i, reminder_time::wall_key(app.clock.now().addSecs(-60)),
                           records[i].domain + u": expiry reminder"_s, u"3 days"_s, u"channel_id"_s, false});
        }
        app.seed_bulk(records);
        ReminderStore(app.data_folder()).change(due, {});
        ledger = channels::DeliveryLedger::open(app.data_folder());
        ledger->follow(channels::Channel::Mail, true, app.clock.now().addDays(-1));
        mail.from = u"vade@example.test"_s;
        mail.to = u"owner@example.test"_s;
    }
    channels::MessageTexts texts() {
        return channels::MessageTexts(
            1, [this](int n) { return app.context().localizations.language(1, n); }, app.clock.now().date());
    }
    // What a pass reads before it makes any message: the Date header, the reminders due and the records.
    struct Pass {
        QByteArray date;
        std::vector<channels::DueReminder> due;
        channels::RecordIndex records;
    };
    Pass read() {
        return {channels::mail_date(app.clock.now()), ledger->due(channels::Channel::Mail, app.clock.now()),
                channels::RecordIndex::read(app.data_folder())};
    }
    AppDriver app;
    std::unique_ptr<channels::DeliveryLedger> ledger;
    channels::MailChannel mail;
};

void BM_OneMessageEach(benchmark::State& state) {
    DueDay day(static_cast<int>(state.range(0)));
    const channels::MessageTexts texts = day.texts();
    for (auto _ : state) {
        const DueDay::Pass pass = day.read();
        const auto& [date, due, records] = pass;
        for (const channels::DueReminder& reminder : due) {
            const channels::Message m =
                channels::reminder_message(reminder, records.find(reminder.id), texts);
            benchmark::DoNotOptimize(channels::mail_bytes(day.mail, m, date, "0123456789abcdef"));
        }
    }
    state.counters["due"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OneMessageEach)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_Digest(benchmark::State& state) {
    DueDay day(static_cast<int>(state.range(0)));
    const channels::MessageTexts texts = day.texts();
    for (auto _ : state) {
        const DueDay::Pass pass = day.read();
        const auto& [date, due, records] = pass;
        std::vector<channels::DigestItem> items;
        for (const channels::DueReminder& reminder : due)
            items.push_back({reminder, records.find(reminder.id)});
        const channels::Message m = channels::digest_message(items, texts);
        benchmark::DoNotOptimize(channels::mail_bytes(day.mail, m, date, "0123456789abcdef"));
    }
}
BENCHMARK(BM_Digest)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
