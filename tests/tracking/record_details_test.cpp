/*
 * Opens records from the main list and checks the detail panel, the record held in eldekihizmet,
 * and what a deletion does to the database, the reminders and the list. Records are seeded before
 * start(), whose frames build the rows that open() clicks. The panel's buttons then act on the
 * held record, so a test has to open a row before pressing one of them.
 */
#include "app_driver.h"
#include "refuse_writes.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14.
struct Details {
    Details() { app.seed_language(1); }
    void start() {
        app.start();
        app.frames(2);
        // Without this, the tests that expect no scheduled or cancelled reminder would also count
        // the calls made at start-up.
        app.notifications.forget_calls(); // what start-up scheduled for the seeded records
    }
    // A click on the row of this name, and the frame that acts on it.
    void open(const QString& name) {
        for (ui::Element* row : app.rows())
            if (AppDriver::row_text(*row, u"domain") == name) {
                row->click();
                app.frames(1);
                // Leaves the loop at once, because the frame just run could have rebuilt the rows
                // whose pointers it walks over.
                return;
            }
        // FAIL() returns from open() only; the calling test goes on, so its later checks may fail
        // as well.
        FAIL() << "no row " << name.toStdString();
    }
    menuhareket& controller() { return app.app().screen().controller(); }
    AppDriver app;
};

// Details is a base class here and a plain local object in the failure test, so both prepare the
// app in the same way.
class RecordDetails : public ::testing::Test, public Details {};

TEST_F(RecordDetails, ARowOpensItsPanelWithTheStoredValues) {
    hizmetTablosu domain = test_record(1, u"shop.com"_s, u"2025-04-10"_s);
    domain.bastarih = u"2024-03-05"_s;
    domain.notification2Var = 1;
    domain.notification3Var = 2; // neither on nor off: shown off
    app.seed(domain);
    hizmetTablosu hosting = test_record(2, u"server one"_s, u"2025-05-01"_s);
    hosting.bastarih = u"2024-03-05"_s;
    hosting.register_ = u"Host Co"_s;
    hosting.notification1Var = 1;
    hosting.notification4Var = 1;
    app.seed(hosting);
    start();

    open(u"shop.com"_s);
    EXPECT_TRUE(app.shown(u"domaindetaypaneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 7);
    // The frame has taken the click's request; the flag is down again, so later frames do not
    // repeat the opening.
    EXPECT_EQ(app.shared().domaintiklandi, 0);
    EXPECT_EQ(app.text(u"dgp_domain"), u"shop.com"_s);
    EXPECT_EQ(app.text(u"dgp_register"), u"Registrar"_s);
    EXPECT_EQ(app.text(u"dgp_bastarih"), u"3/5/2024"_s);
    EXPECT_EQ(app.text(u"dgp_bittarih"), u"4/10/2025"_s);
    // Counted from today, not taken from the seed, which stored 0: 17 days to the end of March and
    // 10 in April make 27. For the hosting record below, 17 + 30 + 1 gives 48.
    EXPECT_EQ(app.text(u"dgp_kalangunsayisi"), u"27"_s);
    // In the order 3, 7, 15 and 30 days: only the second reminder holds 1, and the 2 in the third
    // does not count as on.
    const bool domain_toggles[] = {false, true, false, false};
    const QStringList dgp = {u"toggle_dgp_3gun"_s, u"toggle_dgp_7gun"_s, u"toggle_dgp_15gun"_s,
                             u"toggle_dgp_30gun"_s};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(app.element(dgp[k]).on(), domain_toggles[k]) << k;
    ASSERT_EQ(app.shared().eldekihizmet.size(), 1u);
    EXPECT_EQ(app.shared().eldekihizmet[0].domain, u"shop.com"_s);

    app.press(u"domaindetay_geri_buton");
    EXPECT_EQ(app.shared().gosterilenpanel, 0);
    open(u"server one"_s);
    EXPECT_TRUE(app.shown(u"hosting_gun_paneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 6);
    EXPECT_EQ(app.text(u"hgp_isim"), u"server one"_s);
    EXPECT_EQ(app.text(u"hgp_kayitfirmasi"), u"Host Co"_s);
    EXPECT_EQ(app.text(u"hgp_bastarih"), u"3/5/2024"_s);
    EXPECT_EQ(app.text(u"hgp_bittarih"), u"5/1/2025"_s);
    EXPECT_EQ(app.text(u"hgp_kalangunsayisi"), u"48"_s);
    EXPECT_TRUE(app.element(u"toggle_hgp_3gun").on());
    EXPECT_FALSE(app.element(u"toggle_hgp_7gun").on());
    EXPECT_TRUE(app.element(u"toggle_hgp_30gun").on());
    // The second opening must replace the held record, or the buttons would still act on shop.com.
    EXPECT_EQ(app.shared().eldekihizmet[0].domain, u"server one"_s);
}

// Gone since the list was built: the panel opens as it was, and its buttons do nothing.
TEST_F(RecordDetails, ARecordThatIsGoneLeavesNothingInHand) {
    hizmetTablosu r = test_record(1, u"kept.com"_s, u"2025-06-01"_s);
    r.notification1ID = 777;
    r.notification1Var = 1;
    const int id = app.seed(r);
    start();
    open(u"kept.com"_s);
    ASSERT_EQ(app.shared().eldekihizmet.size(), 1u);
    app.press(u"domaindetay_geri_buton");

    // Imitates a click on a row whose record has vanished, by setting the chosen ID and the flag
    // that the next frame acts on. The ID lies 100 above the only one stored, so the lookup finds
    // nothing.
    app.shared().secilenhizmetID = id + 100;
    app.shared().domaintiklandi = 1;
    app.frames(1);
    EXPECT_TRUE(app.shown(u"domaindetaypaneli"));
    EXPECT_EQ(app.text(u"dgp_domain"), u"kept.com"_s) << "the panel keeps what it showed";
    EXPECT_TRUE(app.shared().eldekihizmet.empty());

    // The buttons of both kinds of panel are tried, since each of them relies on a held record and
    // there is none now.
    for (QStringView button : {u"hizmet_sil_buton", u"domain_guncelle_buton", u"hosting_guncelle_buton"}) {
        app.press(button);
        EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli")) << button.toString().toStdString();
    }
    std::vector<hizmetTablosu> stored;
    app.context().db.hizmet_oku(stored);
    ASSERT_EQ(stored.size(), 1u);
    // Compares the whole record, so a stray write to any field shows. Only the days differ from
    // the seed: the evaluation at start-up replaced 0 with 79, which is 17 + 30 + 31 + 1 days up
    // to 1 June.
    EXPECT_EQ(stored[0], (hizmetTablosu{id, 1, u"kept.com"_s, u"Registrar"_s, u"2020-01-01"_s,
                                        u"2025-06-01"_s, 79, 777, 1}));
    EXPECT_TRUE(app.notifications.cancelled.empty());
    EXPECT_TRUE(app.notifications.scheduled.empty());
}

TEST_F(RecordDetails, DeletingCancelsTheStoredRemindersAndReturnsToTheMainPanel) {
    app.seed(test_record(1, u"stays.com"_s, u"2025-05-01"_s));
    hizmetTablosu r = test_record(2, u"goes"_s, u"2025-06-01"_s);
    r.notification2ID = 5550001;
    r.notification2Var = 1;
    r.notification4ID = 5550003; // switched off later: the identifier stays
    app.seed(r);
    start();
    open(u"goes"_s);
    app.press(u"hizmet_sil_buton");

    // Cancelling goes by the stored identifier, not by the switch: the fourth reminder is off and
    // still cancelled, while the first and third, which were given no identifier, do not appear.
    EXPECT_EQ(app.notifications.cancelled, (std::vector<std::int32_t>{5550001, 5550003}));
    EXPECT_EQ(app.text(u"silme_geri_al_metni"), app.app().screen().controller().uyari[2]);
    EXPECT_EQ(app.shared().gosterilenpanel, 0);
    EXPECT_TRUE(app.shown(u"temelpanel"));
    for (QStringView panel :
         {u"hosting_gun_paneli", u"domaindetaypaneli", u"secimpaneli", u"domainsorgulapaneli"})
        EXPECT_FALSE(app.shown(panel)) << panel.toString().toStdString();
    // The panels change with the press itself; the list and the totals are checked after one more
    // frame.
    app.frames(1);
    ASSERT_EQ(app.row_count(), 1);
    EXPECT_EQ(AppDriver::row_text(*app.rows()[0], u"domain"), u"stays.com"_s);
    EXPECT_EQ(app.text(u"toplamhostingsayisi"), u"0"_s);
}

// The database refuses: the error is logged, nothing is cancelled, no alert, the panel stays.
TEST(RecordDetailsFailure, AFailedDeletionChangesNothing) {
    Details d;
    hizmetTablosu r = test_record(1, u"stuck.com"_s, u"2025-06-01"_s);
    r.notification1ID = 42;
    r.notification1Var = 1;
    d.app.seed(r);
    d.start();
    refuse_writes(d.app.database_path()); // after start-up, which would say so and switch deleting off
    // Opening still works, because the triggers stop only writes and the panel needs no more than
    // a read.
    d.open(u"stuck.com"_s);
    d.app.press(u"hizmet_sil_buton");
    // The triggers raise the same wording that SQLite uses for a read-only file, so this matches
    // whichever of the two stops the deletion.
    EXPECT_TRUE(d.app.log.has_error(u"readonly"_s));
    EXPECT_TRUE(d.app.notifications.cancelled.empty());
    EXPECT_FALSE(d.app.shown(u"kullaniciuyaripaneli"));
    // The undo offer must stay hidden too, since there is no deletion to take back.
    EXPECT_FALSE(d.app.shown(u"silme_geri_al_paneli"));
    EXPECT_TRUE(d.app.shown(u"domaindetaypaneli"));
    EXPECT_EQ(d.app.shared().gosterilenpanel, 7);
}

} // namespace
