#include "app_driver.h"
#include "shell/reminder_lines.h"
#include "test_record.h"
#include "tracking/reminder_reconcile.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14, 14:30: new identifiers of record N are N * 10^6 + 143000 + slot - 1.
QDateTime at10(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(10, 0));
}

platform::Notification held(std::int32_t id, QDateTime when) {
    platform::Notification n;
    n.id = id;
    n.fire_time = when;
    return n;
}

hizmetTablosu with_slots(hizmetTablosu r, std::array<int, 4> ids, std::array<int, 4> on) {
    r.notification1ID = ids[0];
    r.notification2ID = ids[1];
    r.notification3ID = ids[2];
    r.notification4ID = ids[3];
    r.notification1Var = on[0];
    r.notification2Var = on[1];
    r.notification3Var = on[2];
    r.notification4Var = on[3];
    return r;
}

std::array<int, 4> ids_of(const hizmetTablosu& r) {
    return {r.notification1ID, r.notification2ID, r.notification3ID, r.notification4ID};
}

std::map<std::int32_t, QDateTime> pending_times(const RecordingNotifications& n) {
    std::map<std::int32_t, QDateTime> times;
    for (const auto& [id, notification] : n.pending)
        times[id] = notification.fire_time;
    return times;
}

class Reconcile : public ::testing::Test {
protected:
    Reconcile() { app.seed_language(1); }
    void start() {
        app.start();
        app.frames(2);
    }
    const QString notice() {
        return app.context().localizations.language(1, reminder_lines::kRemindersMissing);
    }
    AppDriver app;
};

// The device ends with exactly the reminders the records ask for, whatever it held before.
TEST_F(Reconcile, StartUpBringsTheHeldRemindersInLineWithTheRecords) {
    const int running = app.seed(with_slots(test_record(1, u"running.com"_s, u"2025-05-14"_s), // 61 days
                                            {900, 0, 0, 0}, {1, 1, 0, 0}));
    const int twin = app.seed(with_slots(test_record(1, u"twin.com"_s, u"2025-05-14"_s), // shares 900
                                         {900, 0, 0, 0}, {1, 0, 0, 0}));
    app.seed(with_slots(test_record(2, u"moved.net"_s, u"2025-04-30"_s), {0, 0, 3003, 0}, {0, 0, 1, 0}));
    app.seed(with_slots(test_record(1, u"late.com"_s, u"2025-03-24"_s), // 10 days: two slots already past
                        {501, 502, 503, 504}, {1, 1, 1, 1}));
    app.seed(with_slots(test_record(1, u"lapsed.org"_s, u"2025-03-01"_s), {601, 0, 0, 0}, {1, 0, 0, 0}));
    app.seed(with_slots(test_record(1, u"off.com"_s, u"2025-06-01"_s), {701, 0, 0, 0}, {0, 0, 0, 0}));
    for (const platform::Notification& n :
         {held(12345, at10(2025, 4, 1)), // its record is gone
          held(3003, at10(2025, 4, 1)),  // at a time the record no longer gives
          held(601, at10(2025, 2, 26)),  // shown, of a lapsed record
          held(701, at10(2025, 5, 29))}) // its slot was switched off
        app.notifications.pending[n.id] = n;
    start();

    const int running_slot2 = running * 1'000'000 + 143000 + 1;
    const int twin_slot1 = twin * 1'000'000 + 143000;
    const std::map<std::int32_t, QDateTime> expected = {
        {900, at10(2025, 5, 11)},  {running_slot2, at10(2025, 5, 7)}, {twin_slot1, at10(2025, 5, 11)},
        {3003, at10(2025, 4, 15)}, {501, at10(2025, 3, 21)},          {502, at10(2025, 3, 17)},
        {503, at10(2025, 3, 9)}, // late: the latest one missed, shown now; 504 (30 days) is not repeated
        {601, at10(2025, 2, 26)},
    };
    EXPECT_EQ(pending_times(app.notifications), expected);
    EXPECT_EQ(app.notifications.pending.at(503).title,
              u"late.com"_s + app.app().screen().controller().not_text[1]);
    EXPECT_EQ(ids_of(app.stored(running)), (std::array{900, running_slot2, 0, 0}));
    EXPECT_EQ(ids_of(app.stored(twin)), (std::array{twin_slot1, 0, 0, 0}));
    EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli"));

    // Once in line, a second pass changes nothing.
    app.notifications.forget_calls();
    EXPECT_TRUE(app.app().screen().controller().hatirlatmalari_uzlastir());
    EXPECT_TRUE(app.notifications.scheduled.empty());
    EXPECT_TRUE(app.notifications.cancelled.empty());
}

// A full disk under the reminders: one notice, the save still says it saved, and the next pass that
// can write puts every reminder back.
TEST_F(Reconcile, AFailedScheduleIsNoticedAndMendedByTheNextPass) {
    const int id =
        app.seed(with_slots(test_record(1, u"kept.com"_s, u"2025-06-01"_s), {777, 0, 0, 0}, {1, 0, 0, 0}));
    app.notifications.failing = true;
    start();
    EXPECT_TRUE(app.shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), notice());
    menuhareket& controller = app.app().screen().controller();
    EXPECT_TRUE(controller.hatirlatmalar_eksik());
    app.press(u"uyaripaneli_kapat");

    // A hosting saved meanwhile is stored; its alert says the reminders are missing.
    app.press(u"secim_paneligoster");
    app.press(u"secimpaneli_hostingbuton");
    app.element(u"host_isim").set_text(u"host.example"_s);
    app.element(u"host_kayittarihi").set_text(u"1/1/2025"_s);
    app.element(u"host_bitistarihi").set_text(u"6/1/2025"_s);
    app.element(u"toggle_host_3gun").set_on(true);
    app.press(u"hosting_kaydet_buton");
    EXPECT_TRUE(app.text(u"kullaniciuyaripaneli_mesaj").endsWith(notice()));
    EXPECT_TRUE(app.notifications.pending.empty());

    app.notifications.failing = false;
    EXPECT_TRUE(controller.hatirlatmalari_uzlastir());
    EXPECT_FALSE(controller.hatirlatmalar_eksik());
    EXPECT_EQ(app.notifications.pending.size(), 2u);
    EXPECT_TRUE(app.notifications.pending.contains(777));
    EXPECT_EQ(app.stored(id).notification1ID, 777);
}

// A new language rebuilds the screen but is no new start: the reminders held are worded anew in it,
// and none is added, moved or dropped.
TEST_F(Reconcile, ALanguageChangeWordsTheHeldRemindersAnew) {
    app.seed(with_slots(test_record(1, u"worded.com"_s, u"2025-05-14"_s), {900, 0, 0, 0}, {1, 0, 0, 0}));
    start();
    const std::map<std::int32_t, QDateTime> times = pending_times(app.notifications);
    ASSERT_EQ(times.size(), 1u);
    const QString english_text = app.notifications.pending.at(900).text;

    app.press(u"menu_dil_buton");
    app.element(u"dil").select(3); // French
    app.press(u"dilpaneli_kaydetbuton");
    app.frames(2);
    const menuhareket& controller = app.app().screen().controller();
    EXPECT_EQ(pending_times(app.notifications), times);
    const platform::Notification& french = app.notifications.pending.at(900);
    EXPECT_EQ(french.title, u"worded.com"_s + controller.not_text[1]);
    EXPECT_EQ(french.text, controller.not_text[2]);
    EXPECT_NE(french.text, english_text);
}

// The plan is made a step a frame over the records as the app last read them, not over a copy: when
// they are read anew meanwhile, it begins again over what is stored now.
TEST_F(Reconcile, APlanMadeOverFramesFollowsTheRecordsWhenTheyAreReadAnew) {
    const int a =
        app.seed(with_slots(test_record(1, u"a.com"_s, u"2025-06-01"_s, 79), {0, 0, 0, 0}, {1, 0, 0, 0}));
    app.seed(with_slots(test_record(1, u"b.com"_s, u"2025-07-01"_s, 109), {0, 0, 0, 0}, {1, 0, 0, 0}));
    start();
    veritabani& db = app.context().db;
    NotificationManager manager(app.notifications);
    const reminders::Texts texts{u" expires"_s, {u"3"_s, u"7"_s, u"15"_s, u"30"_s}};
    reminders::Hazirlik hazirlik(db, manager, app.log, app.clock.now(), texts, texts);
    ASSERT_FALSE(hazirlik.adim(1)) << "a.com planned, b.com not yet";

    db.delete_hizmet(a);
    app.seed(with_slots(test_record(1, u"c.com"_s, u"2025-08-01"_s, 140), {0, 0, 0, 0}, {1, 0, 0, 0}));
    std::vector<hizmetTablosu> read;
    db.hizmet_oku(read); // another flow reads the records meanwhile
    const std::optional<reminders::Reconciliation> plan = hazirlik.bitir();
    ASSERT_TRUE(plan);
    QStringList titles;
    for (const platform::Notification& n : plan->schedule)
        titles.append(n.title);
    titles.sort();
    EXPECT_EQ(titles, (QStringList{u"b.com expires"_s, u"c.com expires"_s}));
}

} // namespace
