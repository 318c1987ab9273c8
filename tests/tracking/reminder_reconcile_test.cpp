#include "app_driver.h"
#include "shell/reminder_lines.h"
#include "test_record.h"
#include "tracking/reminder_reconcile.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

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

// The walk reads the records from the file a page a step: a record removed before its page comes has
// nothing set, one added meanwhile is reached; each page's reminders are set as it is walked.
TEST_F(Reconcile, AWalkOverStepsFollowsTheRecordsAsTheFileHoldsThem) {
    app.seed(with_slots(test_record(1, u"a.com"_s, u"2025-06-01"_s, 79), {0, 0, 0, 0}, {1, 0, 0, 0}));
    const int b =
        app.seed(with_slots(test_record(1, u"b.com"_s, u"2025-07-01"_s, 109), {0, 0, 0, 0}, {1, 0, 0, 0}));
    start();
    app.notifications.pending.clear();
    app.notifications.forget_calls();
    veritabani& db = app.context().db;
    NotificationManager manager(app.notifications);
    const reminders::Texts texts{u" expires"_s, {u"3"_s, u"7"_s, u"15"_s, u"30"_s}};
    reminders::Uzlastirma walk(db, manager, app.log, app.clock.now(), texts, texts);
    ASSERT_FALSE(walk.adim(1)) << "a.com walked, b.com not yet";
    ASSERT_EQ(app.notifications.scheduled.size(), 1u);
    EXPECT_EQ(app.notifications.scheduled[0].title, u"a.com expires"_s);
    EXPECT_EQ(walk.yurunen(), 1u);
    EXPECT_EQ(walk.yuvalar(), 2u);

    db.delete_hizmet(b);
    app.seed(with_slots(test_record(1, u"c.com"_s, u"2025-08-01"_s, 140), {0, 0, 0, 0}, {1, 0, 0, 0}));
    while (!walk.adim(1))
        ;
    EXPECT_TRUE(walk.sonuc().ok);
    QStringList titles;
    for (const auto& [id, n] : app.notifications.pending)
        titles.append(n.title);
    titles.sort();
    EXPECT_EQ(titles, (QStringList{u"a.com expires"_s, u"c.com expires"_s}));
}

// However many records a step takes, the walk ends where one pass over every record ends: an
// identifier two records share is kept by the first even when the other comes pages later, one that a
// certificate reminder keeps is given up by the slot, what no record names is cancelled, and a
// certificate reminder is set beside them.
TEST(ReconcileWalk, EveryPageSizeEndsWithTheSameReminders) {
    const QDateTime now(QDate(2025, 3, 14), QTime(14, 30));
    const reminders::Texts texts{u" expires"_s, {u"3"_s, u"7"_s, u"15"_s, u"30"_s}};
    const auto run = [&](std::optional<std::size_t> page) {
        AppDriver app;
        std::vector<int> ids;
        ids.push_back(app.seed(
            with_slots(test_record(1, u"first.com"_s, u"2025-05-14"_s), {900, 0, 0, 0}, {1, 1, 0, 0})));
        for (int i = 0; i < 5; ++i)
            ids.push_back(app.seed(with_slots(test_record(1, u"fill-%1.com"_s.arg(i), u"2025-06-01"_s),
                                              {0, 0, 0, 0}, {1, 0, 0, 1})));
        const int certificate = *reminders::sertifika_kimligi(ids[1], 1);
        ids.push_back(app.seed(with_slots(test_record(2, u"twin.net"_s, u"2025-05-14"_s), // shares 900
                                          {900, certificate, 0, 0}, {1, 1, 0, 0})));
        app.notifications.pending[12345] = held(12345, at10(2025, 4, 1)); // its record is gone
        app.notifications.pending[900] = held(900, at10(2025, 1, 1));     // at a time no longer given
        platform::Notification from_certificate = held(certificate, at10(2025, 5, 1));
        from_certificate.title = u"certificate"_s;
        const reminders::Derived derived{{from_certificate}, {certificate}};
        NotificationManager manager(app.notifications);
        const QString folder = app.data_folder(); // outlives the database, which keeps it
        veritabani db(folder, app.log, {});
        reminders::Uzlasma result;
        if (page) {
            reminders::Uzlastirma walk(db, manager, app.log, now, texts, texts, derived);
            while (!walk.adim(*page))
                ;
            result = walk.sonuc();
        } else {
            result = reminders::uzlastir(db, manager, app.log, now, texts, texts, derived);
        }
        EXPECT_TRUE(result.ok);
        std::map<std::int32_t, std::pair<QDateTime, QString>> pending;
        for (const auto& [id, n] : app.notifications.pending)
            pending[id] = {n.fire_time, n.title};
        std::vector<std::array<int, 4>> stored;
        std::vector<hizmetTablosu> records;
        db.hizmet_oku(records);
        for (const hizmetTablosu& r : records)
            stored.push_back(ids_of(r));
        return std::tuple(pending, stored, result.scheduled, result.cancelled);
    };

    const auto all_at_once = run(std::nullopt);
    const auto& [pending, stored, scheduled, cancelled] = all_at_once;
    EXPECT_EQ(pending.size(), 2u + 5 * 2 + 2 + 1);
    EXPECT_FALSE(pending.contains(12345));
    EXPECT_EQ(pending.at(900).first, at10(2025, 5, 11)) << "moved to the time the first record gives";
    EXPECT_EQ(pending.at(900).second, u"first.com expires"_s);
    EXPECT_EQ(stored.front()[0], 900);
    EXPECT_NE(stored.back()[0], 900) << "the twin gets an identifier of its own";
    EXPECT_NE(stored.back()[1], stored[1][0]) << "and one the certificate reminder does not keep";
    EXPECT_NE(stored.back()[1], 0);
    EXPECT_EQ(pending.at(stored.back()[0]).second, u"twin.net expires"_s);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(scheduled, 2 + 5 * 2 + 2 + 1);
    for (const std::size_t page : {1u, 2u, 3u, 1000u}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(run(page), all_at_once);
    }
}

// A record whose slot has no identifier yet is given the one its ID always gives (above the IDs that
// take the time into it): a reminder the device already holds under it, at its time, is kept as it is,
// neither cancelled as unnamed nor shown again as missed.
TEST(ReconcileWalk, AReminderHeldUnderTheIdentifierARecordIsGivenIsKept) {
    AppDriver app;
    app.seed(test_record(1, u"first.com"_s, u"2025-06-01"_s)); // the file made
    const QString folder = app.data_folder();
    veritabani db(folder, app.log, {});
    hizmetTablosu late =
        with_slots(test_record(1, u"late.com"_s, u"2025-03-20"_s), {0, 0, 0, 0}, {0, 1, 0, 0});
    late.ID = 5000;
    ASSERT_TRUE(db.geri_yukle(late));
    const std::int32_t id = *reminders::kimlik(5000, QTime(14, 30), 2);
    const reminders::Texts texts{u" expires"_s, {u"3"_s, u"7"_s, u"15"_s, u"30"_s}};
    platform::Notification kept = held(id, at10(2025, 3, 13)); // 7 days before: already past
    kept.title = u"late.com expires"_s;
    kept.text = texts.bodies[1];
    app.notifications.pending[id] = kept;

    NotificationManager manager(app.notifications);
    reminders::Uzlastirma walk(db, manager, app.log, app.clock.now(), texts, texts);
    while (!walk.adim(500))
        ;
    EXPECT_TRUE(walk.sonuc().ok);
    EXPECT_TRUE(app.notifications.scheduled.empty());
    EXPECT_TRUE(app.notifications.cancelled.empty());
    EXPECT_TRUE(app.notifications.pending.contains(id));
    std::vector<hizmetTablosu> records;
    db.hizmet_oku(records);
    EXPECT_EQ(ids_of(records.back()), (std::array{0, id, 0, 0}));
}

} // namespace
