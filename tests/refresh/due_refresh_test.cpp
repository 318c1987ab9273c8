#include "app_driver.h"
#include "refresh/due_refresh.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A timer's run without the app: at most the given number of names, a second apart, in the stored
// language, then it ends; the server's "hata" ends it at once.
struct DueRefresh {
    DueRefresh() {
        app.seed_language(3);
        for (int i = 0; i < 5; ++i) {
            hizmetTablosu r = test_record(1, u"alan%1.com"_s.arg(i), u"2025-03-20"_s, 6);
            r.notification1Var = 1;
            r.notification1ID = 100 + i;
            app.seed(r);
        }
    }
    int run(int names, QTime at = QTime(10, 0)) {
        const QString folder = app.data_folder(); // the connection keeps a reference to it
        veritabani db(folder, app.log, {});
        Localizations texts(test_assets_folder() + u"/lang"_s, app.log);
        NotificationManager manager(app.notifications);
        return yenileme::toplu_yenile(db, texts, app.clock, app.http, app.log, manager,
                                      u"http://127.0.0.1:1"_s, at, names, 60'000,
                                      [this](qint64 ms) { app.clock.advance_ms(ms); });
    }
    AppDriver app;
};

TEST(DueRefresh, AsksABoundedNumberAtThePaceAndReschedulesInTheStoredLanguage) {
    DueRefresh t;
    t.app.http.answer_always(u"domainkontrol"_s,
                             u"Registrar: R\nRegistrar IANA ID: 1\nCreation Date: 2020-01-01T00:00:00Z\n"
                             u"Registry Expiry Date: 2026-03-20T00:00:00Z"_s);
    const qint64 start = t.app.clock.monotonic_ms();
    EXPECT_EQ(t.run(3), 3);
    EXPECT_EQ(t.app.http.requests.size(), 3u);
    EXPECT_GE(t.app.clock.monotonic_ms() - start, 2'000);
    ASSERT_EQ(t.app.notifications.pending.size(), 3u);
    // French: the reminders speak the stored language.
    Localizations texts(test_assets_folder() + u"/lang"_s, t.app.log);
    EXPECT_EQ(t.app.notifications.pending.begin()->second.text, texts.language(3, 50));
    // A second run asks only those not yet confirmed today.
    EXPECT_EQ(t.run(10), 2);
    EXPECT_EQ(t.app.http.requests.size(), 5u);
}

// The reminders it sets again fire at the time of day the user chose, not the default.
TEST(DueRefresh, ReschedulesAtTheChosenTimeOfDay) {
    DueRefresh t;
    t.app.http.answer_always(u"domainkontrol"_s,
                             u"Registrar: R\nRegistrar IANA ID: 1\nCreation Date: 2020-01-01T00:00:00Z\n"
                             u"Registry Expiry Date: 2026-03-20T00:00:00Z"_s);
    EXPECT_EQ(t.run(2, QTime(7, 30)), 2);
    ASSERT_EQ(t.app.notifications.pending.size(), 2u);
    for (const auto& [id, reminder] : t.app.notifications.pending)
        EXPECT_EQ(reminder.fire_time.time(), QTime(7, 30)) << id;
}

TEST(DueRefresh, TheServersErrorEndsTheRun) {
    DueRefresh t;
    t.app.http.answer_always(u"domainkontrol"_s, u"hata"_s);
    EXPECT_EQ(t.run(5), 1);
    EXPECT_EQ(t.app.http.requests.size(), 1u);
    EXPECT_TRUE(t.app.notifications.scheduled.empty());
}

} // namespace
