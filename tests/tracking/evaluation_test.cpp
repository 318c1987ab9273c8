#include "app_driver.h"
#include "refuse_writes.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14 in every case here.

QStringList names(const std::vector<hizmetTablosu>& records) {
    QStringList result;
    for (const auto& r : records)
        result.append(r.domain);
    return result;
}

class Evaluation : public ::testing::Test {
protected:
    void start() {
        app.start();
        app.frames(2);
    }
    AppDriver app;
};

TEST_F(Evaluation, UpcomingViewCountsListsAndStores) {
    app.seed(test_record(1, u"running.com"_s, u"2025-03-20"_s, 6));
    app.seed(test_record(2, u"host-a"_s, u"2025-03-13"_s, 1)); // lapsed yesterday
    app.seed(test_record(2, u"host-b"_s, u"2025-04-13"_s, 30));
    app.seed(test_record(1, u"old.com"_s, u"2024-01-01"_s, 0));
    start();

    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(2)"_s);
    EXPECT_EQ(app.text(u"gecmisislemsayisi"), u"(2)"_s);
    EXPECT_EQ(app.text(u"toplamdomainsayisi"), u"2"_s);
    EXPECT_EQ(app.text(u"toplamhostingsayisi"), u"2"_s);
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), (QStringList{u"running.com"_s, u"host-b"_s}));
    EXPECT_FALSE(app.shown(u"kayityok_uyarisi"));
    EXPECT_EQ(app.context().db.hizmetsayisi(0), 2);
    ASSERT_EQ(app.rows().size(), 2u);
}

TEST_F(Evaluation, SortsByTheStoredDaysOfThePreviousEvaluation) {
    app.seed(test_record(1, u"five.com"_s, u"2025-03-19"_s, 5));
    app.seed(test_record(1, u"two-a.com"_s, u"2025-04-30"_s, 2)); // stored 2 though now 47 days remain
    app.seed(test_record(1, u"two-b.com"_s, u"2025-03-16"_s, 2));
    start();
    const QStringList order = names(app.shared().listelenecekhizmetler);
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order[2], u"five.com"_s);
    EXPECT_TRUE(order.mid(0, 2).contains(u"two-a.com"_s) && order.mid(0, 2).contains(u"two-b.com"_s));
}

TEST_F(Evaluation, NoRecordsShowsTheNoticeAndRemovesRowsOnlyWhenBuilt) {
    app.provision();
    start();
    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(0)"_s);
    EXPECT_EQ(app.text(u"gecmisislemsayisi"), u"(0)"_s);
    EXPECT_EQ(app.text(u"toplamdomainsayisi"), u"0"_s);
    EXPECT_EQ(app.text(u"toplamhostingsayisi"), u"0"_s);
    EXPECT_TRUE(app.shown(u"kayityok_uyarisi"));
    EXPECT_FALSE(app.shared().elemanlar.has_value());
    EXPECT_EQ(app.shared().listesil_emri, 0);
}

TEST_F(Evaluation, PastViewListsWhatTheLastEvaluationStored) {
    app.seed(test_record(1, u"running.com"_s, u"2025-03-20"_s, 6));
    app.seed(test_record(2, u"gone-host"_s, u"2025-03-01"_s, 3));
    start();
    app.press(u"gecmishizmet_buton");
    app.frames(1);
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), QStringList{u"gone-host"_s});
    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(1)"_s);
    EXPECT_EQ(app.text(u"gecmisislemsayisi"), u"(1)"_s);
    EXPECT_EQ(app.text(u"toplamdomainsayisi"), u"1"_s);
    EXPECT_EQ(app.text(u"toplamhostingsayisi"), u"1"_s);
    ASSERT_EQ(app.rows().size(), 1u);
    EXPECT_EQ(AppDriver::row_text(*app.rows()[0], u"kalangunsayisi"), u"0"_s);
    EXPECT_FALSE(app.rows()[0]->find(u"satisakoybuton")->active());
    EXPECT_TRUE(app.shown(u"image_gec_fat"));
    EXPECT_FALSE(app.shown(u"image_yak_fat"));

    app.press(u"yaklasanhizmet_buton");
    app.frames(1);
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), QStringList{u"running.com"_s});
    EXPECT_TRUE(app.shown(u"image_yak_fat"));
}

TEST_F(Evaluation, PastViewWithNothingLapsed) {
    app.seed(test_record(1, u"running.com"_s, u"2025-03-20"_s, 6));
    start();
    ASSERT_EQ(app.rows().size(), 1u);
    app.press(u"gecmishizmet_buton");
    app.frames(1);
    EXPECT_TRUE(app.rows().empty());
    EXPECT_TRUE(app.shown(u"kayityok_uyarisi"));
}

TEST_F(Evaluation, PastViewThatNeverBuiltRowsChangesNothing) {
    app.provision();
    app.start(); // no frame: the market answer has not been handled, no rows were ever built
    app.element(u"kayityok_uyarisi").set_active(false);
    app.press(u"gecmishizmet_buton");
    EXPECT_FALSE(app.shown(u"kayityok_uyarisi"));
    EXPECT_EQ(app.shared().listesil_emri, 0);
    EXPECT_EQ(app.shared().listele_emri, 0);
}

TEST_F(Evaluation, UnreadableExpiryCountsAsLapsedAndIsLogged) {
    app.seed(test_record(1, u"odd.com"_s, u"soon"_s, 12));
    app.seed(test_record(1, u"fine.com"_s, u"2025-03-20"_s, 6));
    start();
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), QStringList{u"fine.com"_s});
    EXPECT_EQ(app.text(u"gecmisislemsayisi"), u"(1)"_s);
    EXPECT_TRUE(app.log.has_error(u"cannot be read"_s));
}

TEST_F(Evaluation, FailedWritesAreLoggedAndTheOthersGoOn) {
    app.seed(test_record(1, u"a.com"_s, u"2025-03-20"_s, 99));
    app.seed(test_record(1, u"b.com"_s, u"2025-03-01"_s, 99));
    app.seed_language(1);
    refuse_writes(app.database_path());
    start();
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), QStringList{u"a.com"_s});
    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(1)"_s);
    EXPECT_TRUE(app.log.has_error(u"readonly"_s));
}

} // namespace
