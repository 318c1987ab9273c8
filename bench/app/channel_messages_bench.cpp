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
    AppDriver app;
    std::unique_ptr<channels::DeliveryLedger> ledger;
    channels::MailChannel mail;
};

void BM_OneMessageEach(benchmark::State& state) {
    DueDay day(static_cast<int>(state.range(0)));
    const channels::MessageTexts texts = day.texts();
    for (auto _ : state) {
        const QByteArray date = channels::mail_date(day.app.clock.now());
        const std::vector<channels::DueReminder> due =
            day.ledger->due(channels::Channel::Mail, day.app.clock.now());
        const channels::RecordIndex records = channels::RecordIndex::read(day.app.data_folder());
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
        const QByteArray date = channels::mail_date(day.app.clock.now());
        const std::vector<channels::DueReminder> due =
            day.ledger->due(channels::Channel::Mail, day.app.clock.now());
        const channels::RecordIndex records = channels::RecordIndex::read(day.app.data_folder());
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
