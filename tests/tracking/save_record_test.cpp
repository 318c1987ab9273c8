/*
 * Saves domains and hosting accounts through the add panels of a started app, and checks what the
 * user, the database and the device each end up with. Adding starts the app, fills a panel element
 * by element and reads back the alert and the stored records; the tests press the save button in
 * between. The clock stands at 14:30 on 2025-03-14, so dates, identifiers and fire times can be
 * written out as exact values. Tables of cases pin the order in which a save is checked, and the
 * last tests cover a database that refuses writes and a change to summer time.
 */
#include "app_driver.h"
#include "refuse_writes.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Position k is reminder slot k + 1, here and in the host list, so a toggles array {true, false,
// false, false} switches on the 3-day reminder alone.
const QStringList kDomainToggles = {u"toggle_3gun"_s, u"toggle_7gun"_s, u"toggle_15gun"_s, u"toggle_30gun"_s};
const QStringList kHostToggles = {u"toggle_host_3gun"_s, u"toggle_host_7gun"_s, u"toggle_host_15gun"_s,
                                  u"toggle_host_30gun"_s};

// A line of the English resource, as the flows show it.
QString en(int line) {
    // Both are built once, at the first call. The log comes first because the texts are
    // constructed with it, and so it is also destroyed after them.
    static RecordingLog log;
    static Localizations texts(test_assets_folder() + u"/lang"_s, log);
    return texts.language(1, line);
}
// A save that had to drop a reminder shows the first two lines joined, which is why cases expect
// kSaved + kShortened as one text.
const QString kSaved = en(75);
const QString kShortened = en(94);
const QString kDuplicateHosting = en(78);
const QString kDatesRefused = en(79);
const QString kMissing = en(80);
const QString kDuplicateDomain = en(81);
const QString kTooNear = en(82);
const QString kNotStored = en(110);

// The app on its add panels; today is 2025-03-14, 14:30.
struct Adding {
    // The language is seeded before the app starts; its number 1 is also the one en() reads, so
    // alerts can be compared with the constants above.
    void start() {
        app.seed_language(1);
        app.start();
        app.frames(2);
    }
    // The add-domain panel as a lookup leaves it: its labels, the remaining days and no reminder on.
    void looked_up(const QString& name, int days, std::array<bool, 4> toggles = {}) {
        // No lookup runs: the panels are switched by hand, and the shared panel number is set to 4
        // to match. Later checks rely on it, as it stays 4 after a refusal and becomes 2 after a
        // save. The expiry date and the remaining days both come from the days argument, so they
        // agree: 20 gives 2025-04-03 and "20".
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_domainbuton");
        app.element(u"domainsorgulapaneli").set_active(false);
        app.element(u"domain_eklepaneli").set_active(true);
        app.shared().gosterilenpanel = 4;
        app.element(u"dep_domain").set_text(name);
        app.element(u"dep_register").set_text(u" Registrar Inc. "_s);
        app.element(u"dep_bastarih").set_text(u"2020-05-01"_s);
        app.element(u"dep_bittarih").set_text(QDate(2025, 3, 14).addDays(days).toString(u"yyyy-MM-dd"_s));
        app.element(u"dep_kalangun").set_text(QString::number(days));
        for (int k = 0; k < 4; ++k)
            app.element(kDomainToggles[k]).set_on(toggles[k]);
    }
    // Dates are typed as month/day/year, so 3/5/2024 is 5 March. Unlike the domain panel, this one
    // is given no remaining days; the app works them out from the expiry date.
    void hosting(const QString& name, const QString& start, const QString& end,
                 std::array<bool, 4> toggles = {}) {
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_hostingbuton");
        app.element(u"host_isim").set_text(name);
        app.element(u"host_kayityeri").set_text(u" Provider "_s);
        app.element(u"host_kayittarihi").set_text(start);
        app.element(u"host_bitistarihi").set_text(end);
        for (int k = 0; k < 4; ++k)
            app.element(kHostToggles[k]).set_on(toggles[k]);
    }
    // A hidden alert panel gives an empty string, so a case that expects QString() expects no
    // message.
    QString alert() {
        return app.shown(u"kullaniciuyaripaneli") ? app.text(u"kullaniciuyaripaneli_mesaj") : QString();
    }
    // Reads the records through the database rather than from the app's shared list, so a test
    // sees what was really written.
    std::vector<hizmetTablosu> stored() {
        std::vector<hizmetTablosu> records;
        app.context().db.hizmet_oku(records);
        return records;
    }

    AppDriver app;
};

// Adding stays apart from the gtest fixture so that table tests can build a new one, with its own
// app, for each case.
class SaveRecord : public ::testing::Test, public Adding {};

TEST_F(SaveRecord, TheChannelIsRegisteredAtStartUp) {
    start();
    // Stops the test here if no channel was registered, since front() needs an element.
    ASSERT_FALSE(app.notifications.channels.empty());
    const platform::NotificationChannel& c = app.notifications.channels.front();
    EXPECT_EQ(c.id, u"channel_id"_s);
    EXPECT_EQ(c.name, u"KestrovaChannel"_s);
    EXPECT_EQ(c.description, u"Generic notifications"_s);
    EXPECT_EQ(c.importance, platform::NotificationChannel::Importance::High);
    EXPECT_FALSE(c.bypass_do_not_disturb || c.badge || c.lights || c.vibration);
    EXPECT_EQ(c.lock_screen, platform::NotificationChannel::LockScreen::Private);
}

// 20 days are more than 3, 7 and 15 but not more than 30. The save therefore goes through with
// three reminders, switches the fourth toggle off and says so in the alert.
TEST_F(SaveRecord, ADomainWith20DaysAndEveryReminderOn) {
    start();
    looked_up(u" shop.com "_s, 20, {true, true, true, true});
    app.press(u"domain_kaydet_buton");

    EXPECT_EQ(alert(), kSaved + kShortened);
    EXPECT_FALSE(app.element(u"toggle_30gun").on());
    EXPECT_TRUE(app.element(u"toggle_15gun").on());
    EXPECT_TRUE(app.shown(u"domainsorgulapaneli"));
    EXPECT_FALSE(app.shown(u"domain_eklepaneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 2);

    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    const hizmetTablosu& r = records[0];
    EXPECT_EQ(r.domain, u"shop.com"_s);
    EXPECT_EQ(r.register_, u"Registrar Inc."_s);
    EXPECT_EQ(r.bastarih, u"2020-05-01"_s);
    EXPECT_EQ(r.bittarih, u"2025-04-03"_s);
    EXPECT_EQ(r.hizmettur, 1);
    EXPECT_EQ((std::array{r.notification1Var, r.notification2Var, r.notification3Var, r.notification4Var}),
              (std::array{1, 1, 1, 0}));
    // The clock gives 143000 for the time, so a record with ID 1 would get 1143000, 1143001 and
    // 1143002. The slot that was dropped stores 0.
    const int base = r.ID * 1'000'000 + 143000;
    EXPECT_EQ((std::array{r.notification1ID, r.notification2ID, r.notification3ID, r.notification4ID}),
              (std::array{base, base + 1, base + 2, 0}));

    ASSERT_EQ(app.notifications.pending.size(), 3u);
    // The distance from today to each reminder: 20 days less 3, 7 and 15.
    const int days[] = {17, 13, 5};
    const QString bodies[] = {app.app().screen().controller().not_text[2],
                              app.app().screen().controller().not_text[3],
                              app.app().screen().controller().not_text[4]};
    for (int k = 0; k < 3; ++k) {
        // Looking the reminder up by the stored identifier ties the record to what the device
        // holds; at() throws if it is not there.
        const platform::Notification& n = app.notifications.pending.at(base + k);
        EXPECT_EQ(n.fire_time, QDateTime(QDate(2025, 3, 14).addDays(days[k]), QTime(10, 0)));
        EXPECT_EQ(n.title, u"shop.com: expiry reminder"_s) << "the name as stored, then the suffix";
        EXPECT_EQ(n.text, bodies[k]);
        EXPECT_EQ(n.channel, u"channel_id"_s);
        EXPECT_TRUE(n.dismissed_when_clicked);
    }
    app.frames(1);
    EXPECT_EQ(app.row_count(), 1);
    EXPECT_EQ(app.text(u"toplamdomainsayisi"), u"1"_s);
}

// Each check in its place: the days first, then the name, then duplicates; a refusal leaves the
// panel as it was, but for the toggles the lead-time rule switched off.
TEST(SaveRecordChecks, TheDomainChecksInOrder) {
    struct Case {
        const char* what;
        QString name;
        int days;
        std::array<bool, 4> toggles;
        QString alert;
        int records_after; // one is stored before: "taken.com"
    };
    // The first row breaks two rules at once and gets the message about the days, which shows that
    // they are checked before the name. Names count as equal despite letter case and outer blanks.
    // An empty name is refused without any alert. At seven days the 7-day reminder is dropped, as
    // 7 is not more than 7, but the record is still saved.
    const std::vector<Case> cases = {
        {"three days, even for a duplicate", u"taken.com"_s, 3, {true, false, false, false}, kTooNear, 1},
        {"a duplicate with a reminder", u"taken.com"_s, 10, {true, false, false, false}, kDuplicateDomain, 1},
        {"a duplicate without a reminder", u"taken.com"_s, 10, {}, kDuplicateDomain, 1},
        {"a duplicate in other letters", u"TAKEN.Com"_s, 10, {}, kDuplicateDomain, 1},
        {"a duplicate with blanks", u"  taken.com "_s, 10, {true, false, false, false}, kDuplicateDomain, 1},
        {"no name with a reminder", u""_s, 10, {true, false, false, false}, QString(), 1},
        {"four days with the 3-day reminder", u"four.com"_s, 4, {true, false, false, false}, kSaved, 2},
        {"seven days with the 7-day reminder",
         u"seven.com"_s,
         7,
         {false, true, false, false},
         kSaved + kShortened,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Adding a;
        a.app.seed(test_record(1, u"taken.com"_s, u"2026-01-01"_s));
        a.start();
        a.looked_up(c.name, c.days, c.toggles);
        a.app.press(u"domain_kaydet_buton");
        EXPECT_EQ(a.alert(), c.alert);
        EXPECT_EQ(a.stored().size(), static_cast<std::size_t>(c.records_after));
        const bool saved = c.records_after == 2;
        EXPECT_EQ(a.app.shared().gosterilenpanel, saved ? 2 : 4);
        EXPECT_EQ(a.app.shown(u"domain_eklepaneli"), !saved);
        // Only refusals must leave the device untouched. A saved record may have reminders or
        // none: four.com keeps its 3-day one, seven.com loses its only one.
        EXPECT_TRUE(a.app.notifications.scheduled.empty() || saved);
    }
}

TEST(SaveRecordChecks, TheHostingChecksInOrder) {
    struct Case {
        const char* what;
        QString name, start, end;
        std::array<bool, 4> toggles;
        QString alert;
        int records_after; // one is stored before: the domain "taken.com"
    };
    const QString missing = kMissing;
    const QString dates = kDatesRefused;
    // The order differs from the domain panel: empty fields first, then the dates, then
    // duplicates. With today at 3/14, an expiry on 3/17 leaves 3 days and is refused, while 3/18
    // leaves 4 and is saved. 4/14 leaves 31 days, enough for the 30-day reminder; 4/13 leaves 30
    // and drops it. A hosting account may not take the name of a stored domain either.
    const std::vector<Case> cases = {
        {"no name, even with bad dates", u""_s, u"1/1/2025"_s, u"1/1/2025"_s, {}, missing, 1},
        {"a name of blanks only", u"  \t "_s, u"3/14/2025"_s, u"4/14/2025"_s, {}, missing, 1},
        {"no registration date", u"web"_s, u""_s, u"4/14/2025"_s, {}, missing, 1},
        {"no expiry date", u"web"_s, u"3/14/2025"_s, u""_s, {}, missing, 1},
        {"three days left, even for a duplicate",
         u"taken.com"_s,
         u"3/14/2025"_s,
         u"3/17/2025"_s,
         {true, false, false, false},
         dates,
         1},
        {"lapsed", u"web"_s, u"3/14/2024"_s, u"3/13/2025"_s, {}, dates, 1},
        {"the name of a domain, with a reminder",
         u" taken.com"_s,
         u"3/14/2025"_s,
         u"4/14/2025"_s,
         {true, false, false, false},
         kDuplicateHosting,
         1},
        {"the name of a domain in other letters, without one",
         u"Taken.COM"_s,
         u"3/14/2025"_s,
         u"4/14/2025"_s,
         {},
         kDuplicateHosting,
         1},
        {"four days left", u"web"_s, u"3/14/2025"_s, u"3/18/2025"_s, {true, false, false, false}, kSaved, 2},
        {"a month: 31 days keep the 30-day reminder",
         u"web"_s,
         u"3/14/2025"_s,
         u"4/14/2025"_s,
         {false, false, false, true},
         kSaved,
         2},
        {"30 days drop it",
         u"web"_s,
         u"3/14/2025"_s,
         u"4/13/2025"_s,
         {false, false, false, true},
         kSaved + kShortened,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Adding a;
        a.app.seed(test_record(1, u"taken.com"_s, u"2026-01-01"_s));
        a.start();
        a.hosting(c.name, c.start, c.end, c.toggles);
        a.app.press(u"hosting_kaydet_buton");
        EXPECT_EQ(a.alert(), c.alert);
        EXPECT_EQ(a.stored().size(), static_cast<std::size_t>(c.records_after));
        EXPECT_EQ(a.app.shared().gosterilenpanel, 3) << "the panel stays, saved or not";
        // A save empties the name field, a refusal leaves it. The case without a name is empty
        // both ways, hence the second condition.
        EXPECT_EQ(a.app.text(u"host_isim").isEmpty(), c.records_after == 2 || c.name.isEmpty())
            << "a refused name stays as typed";
    }
}

// 4/14 is 31 days away, so all four reminders survive and the alert has no added line. The 30-day
// one fires 31 - 30 = 1 day from today, on 15 March.
TEST_F(SaveRecord, AHostingAccountIsStoredTrimmedAndThePanelEmptied) {
    start();
    hosting(u"  my server  "_s, u"3/5/2024"_s, u"4/14/2025"_s, {true, true, true, true});
    app.press(u"hosting_kaydet_buton");
    EXPECT_EQ(alert(), kSaved);
    EXPECT_EQ(app.shared().kalangunsayisi, 31);
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].hizmettur, 2);
    EXPECT_EQ(records[0].domain, u"my server"_s);
    EXPECT_EQ(records[0].register_, u"Provider"_s);
    EXPECT_EQ(records[0].bastarih, u"2024-03-05"_s);
    EXPECT_EQ(records[0].bittarih, u"2025-04-14"_s);
    ASSERT_EQ(app.notifications.pending.size(), 4u);
    const platform::Notification& last = app.notifications.pending.at(records[0].notification4ID);
    EXPECT_EQ(last.title, u"my server: expiry reminder"_s) << "the title has the name as stored, no blanks";
    EXPECT_EQ(last.text, app.app().screen().controller().not_text[9]);
    EXPECT_EQ(last.fire_time, QDateTime(QDate(2025, 3, 15), QTime(10, 0)));

    for (QStringView field : {u"host_isim", u"host_kayityeri", u"host_kayittarihi", u"host_bitistarihi"})
        EXPECT_EQ(app.text(field), QString()) << field.toString().toStdString();
    EXPECT_TRUE(app.element(u"toggle_host_30gun").on()) << "the toggles keep their state";
    EXPECT_EQ(app.text(u"toplamhostingsayisi"), u"1"_s);

    // Without new dates the next save is refused; the same name again is a duplicate.
    app.press(u"uyaripaneli_kapat");
    app.element(u"host_isim").set_text(u"my server"_s);
    app.press(u"hosting_kaydet_buton");
    EXPECT_EQ(alert(), kMissing);
    // These dates leave 61 days and pass the date check, so the refusal that follows can only come
    // from the name.
    app.element(u"host_kayittarihi").set_text(u"3/14/2025"_s);
    app.element(u"host_bitistarihi").set_text(u"5/14/2025"_s);
    app.press(u"hosting_kaydet_buton");
    EXPECT_EQ(alert(), kDuplicateHosting);
}

// Both saves see the same 14:30:00, so only the record's ID keeps their identifiers apart. Pending
// reminders are keyed by identifier, and a clash would leave one entry instead of two.
TEST_F(SaveRecord, TwoSavesInOneSecondGetDifferentIdentifiers) {
    start();
    looked_up(u"one.com"_s, 20, {true, false, false, false});
    app.press(u"domain_kaydet_buton");
    looked_up(u"two.com"_s, 20, {true, false, false, false});
    app.press(u"domain_kaydet_buton");
    const auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].notification1ID, records[1].notification1ID);
    EXPECT_EQ(app.notifications.pending.size(), 2u);
}

// The database refuses every write: no record, no reminder, and the user is told, never "saved".
TEST_F(SaveRecord, AFailedInsertIsReportedAndSchedulesNothing) {
    struct Case {
        bool domain;
        std::array<bool, 4> toggles;
    };
    // Each panel is tried with and without reminders, as a failed insert must give the same alert
    // and schedule nothing either way.
    for (const Case& c : {Case{true, {}}, Case{true, {true, false, false, false}}, Case{false, {}},
                          Case{false, {true, true, false, false}}}) {
        Adding a;
        a.app.seed_language(1);
        a.app.start();
        a.app.frames(2);
        refuse_writes(a.app.database_path()); // after start-up, which would say so and switch saving off
        if (c.domain) {
            a.looked_up(u"new.com"_s, 20, c.toggles);
            a.app.press(u"domain_kaydet_buton");
        } else {
            a.hosting(u"web"_s, u"3/14/2025"_s, u"4/14/2025"_s, c.toggles);
            a.app.press(u"hosting_kaydet_buton");
        }
        EXPECT_EQ(a.alert(), kNotStored);
        EXPECT_TRUE(a.stored().empty());
        EXPECT_TRUE(a.app.notifications.scheduled.empty());
        EXPECT_TRUE(a.app.log.has_error(u"readonly"_s));
        // The panel number is the one set before the save, 4 for a domain and 3 for hosting, so
        // the user can try again from the same place.
        EXPECT_EQ(a.app.shared().gosterilenpanel, c.domain ? 4 : 3);
        EXPECT_FALSE(a.app.text(c.domain ? u"dep_domain" : u"host_isim").isEmpty())
            << "nothing typed is lost";
    }
}

// Daylight saving begins in Berlin on 2025-03-30: the reminders before and after it fire at 10:00.
TEST(SaveRecordTimeZone, RemindersFireAtTenLocalAcrossADaylightSavingChange) {
    // The old value is kept to be put back at the end, because TZ belongs to the whole process and
    // later tests would inherit Berlin. tzset makes the C library take up the change.
    const QByteArray old_tz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    {
        // The app lives in this inner block so that it is destroyed while the zone is still
        // Berlin.
        Adding a;
        a.start();
        a.looked_up(u"spring.com"_s, 20, {true, true, true, false});
        a.app.press(u"domain_kaydet_buton");
        // The reminders are indexed by slot below, so all three must be there. The expiry is 3
        // April: entry 0 is 3 days earlier, on 31 March, and entry 2 is 15 days earlier, on 19
        // March, one on each side of the change.
        ASSERT_EQ(a.app.notifications.scheduled.size(), 3u);
        for (const platform::Notification& n : a.app.notifications.scheduled) {
            EXPECT_EQ(n.fire_time.toLocalTime().time(), QTime(10, 0));
        }
        // 2025-03-31 10:00 in summer time is 08:00 UTC; 2025-03-19 in winter time is 09:00 UTC.
        EXPECT_EQ(a.app.notifications.scheduled[0].fire_time.toUTC(),
                  QDateTime(QDate(2025, 3, 31), QTime(8, 0), Qt::UTC));
        EXPECT_EQ(a.app.notifications.scheduled[2].fire_time.toUTC(),
                  QDateTime(QDate(2025, 3, 19), QTime(9, 0), Qt::UTC));
    }
    // A null value means that TZ was not set at all, which differs from being set to empty, so it
    // is removed rather than written back.
    if (old_tz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", old_tz);
    tzset();
}

} // namespace
