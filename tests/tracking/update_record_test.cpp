/*
 * Checks what the update buttons of the domain and hosting panels do to a stored record and its
 * reminders. A test seeds a record, starts the app through AppDriver, raises a flag in the shared
 * state to open the panel, sets labels and toggles, presses the button, then compares the alert,
 * the database and the recorded notification calls. The helpers in Editing share the ID of the
 * record last given to its seed(), so that call comes before open(), stored() and base(). Tests
 * that loop over cases build a new Editing for each, so no alert or schedule carries over.
 */
#include "app_driver.h"
#include "refuse_writes.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Position k here is reminder slot k + 1 of the record, so the order 3, 7, 15, 30 has to match
// notification1 to notification4. The array comparisons in the tests rely on it.
const QStringList kDgp = {u"toggle_dgp_3gun"_s, u"toggle_dgp_7gun"_s, u"toggle_dgp_15gun"_s,
                          u"toggle_dgp_30gun"_s};
const QStringList kHgp = {u"toggle_hgp_3gun"_s, u"toggle_hgp_7gun"_s, u"toggle_hgp_15gun"_s,
                          u"toggle_hgp_30gun"_s};

// Today is 2025-03-14, 14:30: new identifiers of record N are N * 10^6 + 143000 + slot - 1.
struct Editing {
    Editing() { app.seed_language(1); }
    // Keeps the ID for open(), stored() and base(). A second call would move all three to the
    // later record, so a bystander record goes in through app.seed(), which leaves id alone.
    int seed(hizmetTablosu r) { return id = app.seed(r); }
    // Needs a seeded record, since it reads hizmetler[0] after start-up. The calls recorded at
    // start-up are dropped before the panel opens, otherwise they would count as the update's own.
    // The flag is only a request: the frame after it opens the panel. The type of the first record
    // alone picks the panel, so this suits tests with a single record.
    void open() {
        app.start();
        app.frames(2);
        app.notifications.forget_calls(); // what start-up scheduled for the seeded records
        app.shared().secilenhizmetID = id;
        (app.shared().hizmetler[0].hizmettur == 1 ? app.shared().domaintiklandi
                                                  : app.shared().hostingtiklandi) = 1;
        app.frames(1);
    }
    void toggles(const QStringList& names, std::array<bool, 4> on) {
        for (int k = 0; k < 4; ++k)
            app.element(names[k]).set_on(on[k]);
    }
    hizmetTablosu stored() { return app.stored(id); }
    // An empty string stands for no alert on screen. A shown alert with an empty message would
    // compare equal to it.
    QString alert() {
        return app.shown(u"kullaniciuyaripaneli") ? app.text(u"kullaniciuyaripaneli_mesaj") : QString();
    }
    menuhareket& c() { return app.app().screen().controller(); }
    // The identifier a new reminder in slot 1 gets; slot k adds k - 1. For record 1 that is
    // 1143000, and slot 3 gets 1143002. The sum fits an int up to ID 2147.
    int base() const { return id * 1'000'000 + 143000; }

    AppDriver app;
    int id = 0;
};

// The helpers live in a plain struct so that they serve both as this fixture and as a local object
// inside a loop.
class UpdateRecord : public ::testing::Test, public Editing {};

// With 10 days left the 3- and 7-day reminders still fit and the 15- and 30-day ones do not. The
// update is accepted, but the two that do not fit are switched off on the panel and stored as 0.
TEST_F(UpdateRecord, ADomainWithTenDaysKeepsTheNearReminders) {
    seed(test_record(1, u"shop.com"_s, u"2025-03-24"_s));
    open();
    ASSERT_EQ(app.text(u"dgp_kalangunsayisi"), u"10"_s);
    toggles(kDgp, {true, true, true, true});
    app.press(u"domain_guncelle_buton");

    // The second part of the message is added because toggles were dropped. An update that keeps
    // every toggle shows uyari[3] alone.
    EXPECT_EQ(alert(), c().uyari[3] + app.shared().t_sureuyarisi);
    EXPECT_FALSE(app.element(u"toggle_dgp_15gun").on());
    EXPECT_FALSE(app.element(u"toggle_dgp_30gun").on());
    EXPECT_TRUE(app.shown(u"domaindetaypaneli")) << "the panel stays open";
    EXPECT_EQ(app.shared().gosterilenpanel, 7);
    const hizmetTablosu r = stored();
    EXPECT_EQ((std::array{r.notification1Var, r.notification2Var, r.notification3Var, r.notification4Var}),
              (std::array{1, 1, 0, 0}));
    EXPECT_EQ((std::array{r.notification1ID, r.notification2ID, r.notification3ID, r.notification4ID}),
              (std::array{base(), base() + 1, 0, 0}));
    ASSERT_EQ(app.notifications.pending.size(), 2u);
    EXPECT_EQ(app.notifications.pending.at(base()).fire_time, QDateTime(QDate(2025, 3, 21), QTime(10, 0)));
    EXPECT_EQ(app.notifications.pending.at(base() + 1).fire_time,
              QDateTime(QDate(2025, 3, 17), QTime(10, 0)));
    EXPECT_EQ(app.notifications.pending.at(base()).title, u"shop.com"_s + c().not_text[1]);
    EXPECT_EQ(app.notifications.pending.at(base()).text, c().not_text[2]);
}

// Three days are enough for the domain panel; its 3-day reminder is then due today at 10:00, already
// past at 14:30. It is scheduled all the same: the scheduler shows such a reminder at once.
TEST_F(UpdateRecord, ADomainNeedsThreeDaysAndAPastFireTimeStaysScheduled) {
    for (const int days : {2, 3}) {
        SCOPED_TRACE(days);
        Editing e;
        e.seed(test_record(1, u"near.com"_s, u"2025-06-01"_s));
        e.open();
        // Overrides the label without touching the expiry date, so the label alone decides whether
        // the update passes.
        e.app.element(u"dgp_kalangunsayisi").set_text(QString::number(days));
        e.toggles(kDgp, {true, false, false, false});
        e.app.press(u"domain_guncelle_buton");
        if (days == 2) {
            EXPECT_EQ(e.alert(), QString());
            EXPECT_EQ(e.stored().notification1Var, 0);
            EXPECT_TRUE(e.app.notifications.scheduled.empty());
            continue;
        }
        EXPECT_EQ(e.alert(), e.c().uyari[3]);
        ASSERT_EQ(e.app.notifications.pending.size(), 1u);
        // Counted from the label: today plus 3 days minus 3 is 14 March. Counting from the expiry
        // date 2025-06-01 would give 29 May.
        EXPECT_EQ(e.app.notifications.pending.begin()->second.fire_time,
                  QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }
}

// What a fresh lookup wrote into the labels is what is stored.
TEST_F(UpdateRecord, ADomainStoresItsLabels) {
    seed(test_record(1, u"shop.com"_s, u"2025-04-10"_s));
    open();
    app.element(u"dgp_register").set_text(u"New Registrar"_s);
    app.element(u"dgp_bastarih").set_text(u"2019-01-01"_s);
    app.element(u"dgp_bittarih").set_text(u"2026-04-10"_s);
    // 14 March 2025 to 10 April 2026 is 365 + 27 = 392 days, so the labels agree with each other.
    app.element(u"dgp_kalangunsayisi").set_text(u"392"_s);
    app.press(u"domain_guncelle_buton");
    const hizmetTablosu r = stored();
    EXPECT_EQ(r.register_, u"New Registrar"_s);
    EXPECT_EQ(r.bastarih, u"2019-01-01"_s);
    EXPECT_EQ(r.bittarih, u"2026-04-10"_s);
    EXPECT_EQ(r.kalangunsayisi, 392);
    app.frames(1);
    EXPECT_EQ(AppDriver::row_text(*app.rows()[0], u"kalangunsayisi"), u"392"_s) << "the list follows";
}

// Stored identifiers live as long as the record; all of them are cancelled first.
TEST_F(UpdateRecord, UpdatesReuseStoredIdentifiersAndStoreOnlyNewOnes) {
    hizmetTablosu r = test_record(1, u"shop.com"_s, u"2025-05-14"_s); // 61 days
    r.notification2ID = 5550001;
    r.notification2Var = 1;
    r.notification4ID = 5550003; // once on, now off
    seed(r);
    open();
    toggles(kDgp, {false, true, true, false});
    app.press(u"domain_guncelle_buton");
    // Cancelling goes in slot order and skips slots whose identifier is 0. Slot 4 is cancelled
    // although its reminder is off, because its identifier is still stored.
    EXPECT_EQ(app.notifications.cancelled, (std::vector<std::int32_t>{5550001, 5550003}));
    ASSERT_EQ(app.notifications.scheduled.size(), 2u);
    EXPECT_EQ(app.notifications.scheduled[0].id, 5550001);
    EXPECT_EQ(app.notifications.scheduled[1].id, base() + 2);
    hizmetTablosu s = stored();
    EXPECT_EQ((std::array{s.notification1ID, s.notification2ID, s.notification3ID, s.notification4ID}),
              (std::array{0, 5550001, base() + 2, 5550003}));

    // A second update from the same panel cancels what the first scheduled: nothing stays pending
    // twice. (The copy in hand follows each update.)
    app.notifications.cancelled.clear();
    // Moves the time of day on, so an identifier built anew for slot 3 would no longer be base() +
    // 2. Getting the same number again shows that the stored one was used.
    app.clock.advance_ms(5000);
    app.press(u"domain_guncelle_buton");
    EXPECT_EQ(app.notifications.cancelled, (std::vector<std::int32_t>{5550001, base() + 2, 5550003}));
    EXPECT_EQ(app.notifications.pending.size(), 2u);
    EXPECT_EQ(app.notifications.scheduled.back().id, base() + 2) << "the same identifier again";

    // All off: every stored identifier is cancelled, nothing is scheduled, the identifiers remain.
    app.notifications.scheduled.clear();
    toggles(kDgp, {false, false, false, false});
    app.press(u"domain_guncelle_buton");
    EXPECT_TRUE(app.notifications.pending.empty());
    EXPECT_TRUE(app.notifications.scheduled.empty());
    s = stored();
    EXPECT_EQ((std::array{s.notification1ID, s.notification2ID, s.notification3ID, s.notification4ID}),
              (std::array{0, 5550001, base() + 2, 5550003}));
    EXPECT_EQ(s.notification3Var, 0);
}

TEST(UpdateRecordHosting, TheDatesAreCheckedThenNameAndProviderStoredAsTyped) {
    struct Case {
        const char* what;
        QString start, end;
        bool accepted;
        // Days from today, 14 March, to the end date, whatever the start date is: 20 March gives
        // 6.
        int R;
    };
    const Case cases[] = {
        {"expiry on the registration day", u"3/20/2025"_s, u"3/20/2025"_s, false, 6},
        {"expiry before registration", u"3/21/2025"_s, u"3/20/2025"_s, false, 6},
        {"three days left", u"3/1/2025"_s, u"3/17/2025"_s, false, 3},
        {"one day after registration, four left", u"3/17/2025"_s, u"3/18/2025"_s, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        // Seeded past the helper so that id stays with the hosting record. With two records open()
        // could pick the panel by the wrong one, so the steps below raise the hosting flag
        // directly.
        e.app.seed(test_record(1, u"other.com"_s, u"2026-01-01"_s));
        e.seed(test_record(2, u"server"_s, u"2025-09-01"_s));
        e.app.start();
        e.app.frames(2);
        e.app.shared().secilenhizmetID = e.id;
        e.app.shared().hostingtiklandi = 1;
        e.app.frames(1);
        e.app.element(u"hgp_isim").set_text(u" other.com "_s); // another record's name, with blanks
        e.app.element(u"hgp_kayitfirmasi").set_text(u"New Host "_s);
        e.app.element(u"hgp_bastarih").set_text(c.start);
        e.app.element(u"hgp_bittarih").set_text(c.end);
        e.toggles(kHgp, {true, true, false, false});
        e.app.press(u"hosting_guncelle_buton");
        EXPECT_EQ(e.app.shared().kalangunsayisi, c.R) << "written also when refused";
        const hizmetTablosu s = e.stored();
        if (!c.accepted) {
            EXPECT_EQ(e.alert(), e.c().uyari[7]);
            EXPECT_EQ(s.domain, u"server"_s);
            continue;
        }
        EXPECT_EQ(e.alert(), e.c().uyari[3] + e.app.shared().t_sureuyarisi);
        EXPECT_EQ(s.domain, u" other.com "_s);
        EXPECT_EQ(s.register_, u"New Host "_s);
        // Typed as month/day/year, stored as year-month-day. The name and provider above keep
        // their blanks.
        EXPECT_EQ(s.bastarih, u"2025-03-17"_s);
        EXPECT_EQ(s.bittarih, u"2025-03-18"_s);
        EXPECT_EQ(s.kalangunsayisi, 4);
        EXPECT_EQ(e.app.text(u"hgp_kalangunsayisi"), u"4"_s) << "the panel's days follow the stored dates";
        // Four days are too few for the 7-day toggle, so only the 3-day reminder is scheduled: 18
        // March minus 3 is 15 March.
        EXPECT_EQ(s.notification2Var, 0);
        ASSERT_EQ(e.app.notifications.scheduled.size(), 1u);
        EXPECT_EQ(e.app.notifications.scheduled[0].title, u" other.com "_s + e.c().not_text[1]);
        EXPECT_EQ(e.app.notifications.scheduled[0].text, e.c().not_text[6]);
        EXPECT_EQ(e.app.notifications.scheduled[0].fire_time, QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
    }
}

// The write is refused: the alert says so, the reminders scheduled before stay pending.
TEST_F(UpdateRecord, AFailedWriteLeavesTheRemindersPending) {
    hizmetTablosu r = test_record(1, u"shop.com"_s, u"2025-05-14"_s);
    r.notification1ID = 4440000;
    r.notification1Var = 1;
    seed(r);
    // Stands for a reminder scheduled earlier; its presence at the end shows that nothing removed
    // it.
    app.notifications.pending[4440000] = {};
    open();
    refuse_writes(app.database_path()); // after start-up, which would say so and switch updates off
    toggles(kDgp, {false, true, false, false});
    app.press(u"domain_guncelle_buton");
    EXPECT_EQ(alert(), c().uyari[4]);
    // The record has to be written before anything is cancelled. In the other order a refused
    // write would leave a record that claims a reminder which no longer exists.
    EXPECT_TRUE(app.notifications.cancelled.empty());
    EXPECT_TRUE(app.notifications.pending.count(4440000));
    EXPECT_EQ(stored().notification1Var, 1);
}

} // namespace
