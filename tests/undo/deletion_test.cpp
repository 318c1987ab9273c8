/*
 * Checks deleting records and taking the delete back from the bar that appears afterwards. A test
 * seeds records, starts the app, deletes through the detail panel or the controller, and then
 * either presses undo or lets the bar's time run out. Clock and frames advance by hand, and a
 * press takes effect on screen after the next frame. Results are read from the database, the
 * visible list and the recorded notification calls.
 */
#include "app_driver.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14 at 14:30.
struct Deleting {
    // Chosen before the app starts; the literal English sentence expected on the bar depends on
    // it.
    Deleting() { app.seed_language(1); }
    void start() {
        app.start();
        app.frames(2);
    }
    // Finds a row by its shown text, so it sees only what the list currently displays. The result
    // is null if no row has that name, and with equal names the first one wins.
    ui::Element* row_of(const QString& name) {
        for (ui::Element* row : app.rows())
            if (AppDriver::row_text(*row, u"domain") == name)
                return row;
        return nullptr;
    }
    // Each step needs a frame before the next: the click opens the detail panel, and only then is
    // there a delete button to press. ASSERT_NE leaves only this helper, so after a missing row
    // the calling test still goes on.
    void open_and_delete(const QString& name) {
        ui::Element* row = row_of(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        row->click();
        app.frames(1);
        app.press(u"hizmet_sil_buton");
        app.frames(1);
    }
    void wait_seconds(double seconds) {
        // Moves in steps of 250 ms with a frame after each, so 5 seconds are 20 frames. Timers run
        // out on the way, as in a running app, and not in a single jump.
        for (int ms = 0; ms < seconds * 1000; ms += 250) {
            app.clock.advance_ms(250);
            app.frames(1);
        }
    }
    menuhareket& controller() { return app.app().screen().controller(); }
    AppDriver app;
};

class Deletion : public ::testing::Test, public Deleting {};

// Undo puts back every field under the same ID, the reminders under their identifiers at their hours,
// and the refresh state kept beside the record.
TEST_F(Deletion, UndoRestoresTheRecordItsRemindersAndItsRefreshStateExactly) {
    app.seed(test_record(1, u"stays.com"_s, u"2025-05-01"_s));
    hizmetTablosu r = test_record(1, u"goes.com"_s, u"2025-06-01"_s);
    r.notification1ID = 5550001;
    r.notification1Var = 1;
    r.notification2ID = 5550002;
    r.notification2Var = 1;
    r.notification4ID = 5550004; // switched off since: the identifier stays, nothing is scheduled
    r.satisdurumu = 0;
    const int id = app.seed(r);
    YenilemeDurumu refresh;
    refresh.ID = id;
    refresh.dogrulandi = 1'741'000'000;
    refresh.durumlar = u"client transfer prohibited"_s;
    start();
    // The refresh state is kept twice, in the database and in the shared map, so both are filled
    // here and both are compared after the undo.
    ASSERT_TRUE(app.context().db.yenileme_yaz(refresh));
    app.shared().yenileme[id] = refresh;
    // Taken after start-up and before the delete, so the comparison after the undo covers the
    // record exactly as it was when deleted.
    const hizmetTablosu before = app.stored(id);

    open_and_delete(u"goes.com"_s);
    EXPECT_TRUE(app.shown(u"silme_geri_al_paneli"));
    EXPECT_EQ(app.text(u"silme_geri_al_metni"), controller().uyari[2]);
    EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli")) << "the bar says it; no alert to close";
    EXPECT_TRUE(app.shown(u"temelpanel"));
    EXPECT_EQ(app.shared().gosterilenpanel, 0);
    EXPECT_EQ(app.stored().size(), 1u);
    EXPECT_EQ(app.row_count(), 1);
    // Slot 3 has no identifier and is skipped. Slot 4 is cancelled even though its reminder is
    // off.
    EXPECT_EQ(app.notifications.cancelled, (std::vector<std::int32_t>{5550001, 5550002, 5550004}));

    // Drops earlier calls, so that what follows counts only what the undo schedules.
    app.notifications.scheduled.clear();
    app.press(u"silme_geri_al_buton");
    app.frames(1);
    EXPECT_FALSE(app.shown(u"silme_geri_al_paneli"));
    EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(app.stored(id), before);
    ASSERT_EQ(app.notifications.scheduled.size(), 2u);
    EXPECT_EQ(app.notifications.scheduled[0].id, 5550001);
    // The hours are worked out again from the expiry date 1 June: 3 days before is 29 May, 7 days
    // before is 25 May.
    EXPECT_EQ(app.notifications.scheduled[0].fire_time, QDateTime(QDate(2025, 5, 29), QTime(10, 0)));
    EXPECT_EQ(app.notifications.scheduled[1].id, 5550002);
    EXPECT_EQ(app.notifications.scheduled[1].fire_time, QDateTime(QDate(2025, 5, 25), QTime(10, 0)));
    EXPECT_TRUE(app.notifications.scheduled[0].title.startsWith(u"goes.com"_s));
    const std::vector<YenilemeDurumu> states = app.context().db.yenileme_oku();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], refresh);
    EXPECT_EQ(app.shared().yenileme.at(id), refresh);
    EXPECT_EQ(app.row_count(), 2);
    EXPECT_NE(row_of(u"goes.com"_s), nullptr);
}

// The bar leaves after a few seconds and the delete stays; a second delete has its own time and
// its own undo, which brings back only its record.
TEST_F(Deletion, EachDeleteHasItsOwnTimeAndItsOwnUndo) {
    for (const QString& name : {u"first.com"_s, u"second.com"_s, u"third.com"_s})
        app.seed(test_record(1, name, u"2025-06-01"_s));
    start();

    open_and_delete(u"first.com"_s);
    wait_seconds(5);
    EXPECT_TRUE(app.shown(u"silme_geri_al_paneli"));
    open_and_delete(u"second.com"_s);
    // Ten seconds after the first delete and five after the second. The first one's time has run
    // out by now, but it must not close the bar that belongs to the second.
    wait_seconds(5);
    EXPECT_TRUE(app.shown(u"silme_geri_al_paneli")) << "the first delete's time leaves the second's bar";
    app.press(u"silme_geri_al_buton");
    app.frames(1);
    QStringList names;
    for (const hizmetTablosu& r : app.stored())
        names.append(r.domain);
    names.sort();
    // Undo holds the latest delete only, so first.com stays deleted.
    EXPECT_EQ(names, (QStringList{u"second.com"_s, u"third.com"_s}));

    open_and_delete(u"third.com"_s);
    // The bar was still there after 5 seconds and must be gone after 9.
    wait_seconds(9);
    EXPECT_FALSE(app.shown(u"silme_geri_al_paneli"));
    app.press(u"silme_geri_al_buton"); // too late: nothing is held any more
    app.frames(1);
    ASSERT_EQ(app.stored().size(), 1u);
    EXPECT_EQ(app.stored()[0].domain, u"second.com"_s);
}

// Several records in one delete: one bar that counts them, and one undo for all.
TEST_F(Deletion, ADeleteOfSeveralRecordsIsUndoneAsOne) {
    std::vector<int> ids;
    for (const QString& name : {u"a.com"_s, u"b.com"_s, u"c.com"_s})
        ids.push_back(app.seed(test_record(1, name, u"2025-06-01"_s)));
    start();
    // Leaves out b.com, so the undo has to fill gaps on both sides of a record that stayed.
    std::vector<hizmetTablosu> records = {app.stored(ids[0]), app.stored(ids[2])};
    controller().kayitlari_sil(records);
    app.frames(1);
    EXPECT_EQ(app.text(u"silme_geri_al_metni"), u"2 records have been deleted."_s);
    EXPECT_EQ(app.stored().size(), 1u);
    app.press(u"silme_geri_al_buton");
    app.frames(1);
    EXPECT_EQ(app.stored(ids[0]), records[0]);
    EXPECT_EQ(app.stored(ids[2]), records[1]);
    EXPECT_EQ(app.row_count(), 3);
}

// A new record took the deleted one's ID meanwhile: the undo cannot put it back, and says so.
TEST_F(Deletion, AnUndoThatCannotStoreTheRecordSaysSo) {
    app.seed(test_record(1, u"low.com"_s, u"2025-06-01"_s));
    // Seeded last, so it has the highest ID, which the next insert takes again once this record is
    // deleted.
    const int id = app.seed(test_record(1, u"last.com"_s, u"2025-06-01"_s));
    start();
    open_and_delete(u"last.com"_s);
    // Written straight to the database, past the controller, so the pending undo does not hear of
    // it.
    ASSERT_TRUE(app.context().db.inserthizmet(1, u"new.com"_s, u"R"_s, u"2020-01-01"_s, u"2025-07-01"_s, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(app.context().db.soneklenenID_bul(), id) << "the fixture needs the ID taken again";
    app.press(u"silme_geri_al_buton");
    app.frames(1);
    EXPECT_TRUE(app.shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), controller().kayit_hatasi);
    // The undo must not overwrite the record that now has the ID.
    EXPECT_EQ(app.stored(id).domain, u"new.com"_s);
    EXPECT_FALSE(app.log.errors.isEmpty());
}

} // namespace
