#include "app_driver.h"
#include "refuse_writes.h"
#include "test_record.h"
#include "tracking/remaining_days.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14 in every case here.

QStringList names(const RecordList& records) {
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

// The stored days are those of the last evaluation, perhaps a year old: the order follows the days
// computed now, and records with the same days keep the order they were stored in.
TEST_F(Evaluation, SortsByTheDaysJustComputed) {
    app.seed(test_record(1, u"far.com"_s, u"2026-04-18"_s, 1));    // stored 1, now 400 days remain
    app.seed(test_record(1, u"near.com"_s, u"2025-03-15"_s, 400)); // stored 400, now 1 day
    app.seed(test_record(1, u"same-a.com"_s, u"2025-03-19"_s, 9));
    app.seed(test_record(1, u"same-b.com"_s, u"2025-03-19"_s, 3));
    app.seed(test_record(1, u"lapsed.com"_s, u"2025-03-01"_s, 2));
    start();
    EXPECT_EQ(names(app.shared().listelenecekhizmetler),
              (QStringList{u"near.com"_s, u"same-a.com"_s, u"same-b.com"_s, u"far.com"_s}));
    ASSERT_EQ(app.rows().size(), 4u);
    EXPECT_EQ(AppDriver::row_text(*app.rows()[0], u"domain"), u"near.com"_s);
    EXPECT_EQ(AppDriver::row_text(*app.rows()[3], u"kalangunsayisi"), u"400"_s);
}

// Many records in an order far from their days: each lands in its place by the days, ties in the
// order they were stored in, the lapsed first among all the records read.
TEST_F(Evaluation, ManyRecordsAreSortedByDaysStably) {
    const QDate today(2025, 3, 14);
    std::vector<std::pair<int, QString>> expected; // (days, name) as stored
    for (int i = 0; i < 60; ++i) {
        // Expiries from a week ago to two weeks ahead, in an order far from theirs, each several times.
        const QString expiry = today.addDays((i * 37) % 23 - 7).toString(Qt::ISODate);
        const QString name = u"r%1.com"_s.arg(i);
        app.seed(test_record(1, name, expiry, 500 - i));
        expected.emplace_back(std::max(kalan_gun(today, expiry).value_or(0), 0), name);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    start();
    QStringList all, upcoming;
    for (const auto& [days, name] : expected) {
        all.append(name);
        if (days > 0)
            upcoming.append(name);
    }
    QStringList read;
    for (const hizmetTablosu& r : app.shared().hizmetler)
        read.append(r.domain);
    EXPECT_EQ(read, all);
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), upcoming);
}

// A window left open over midnight (or woken from a suspend days later) shows the new date and
// counts the days anew, in the view that was open.
TEST(EvaluationOverMidnight, TheNewDateIsShownAndTheDaysCountedAgain) {
    for (const bool past_view : {false, true}) {
        AppDriver app(QDateTime(QDate(2025, 3, 14), QTime(23, 58)));
        app.seed(test_record(1, u"today.com"_s, u"2025-03-14"_s));
        app.seed(test_record(1, u"later.com"_s, u"2025-03-20"_s));
        app.start();
        app.frames(2);
        if (past_view)
            app.press(u"gecmishizmet_buton");
        app.frames(1);
        const int before = app.app().screen().controller().evaluations();

        app.clock.advance_ms(60'000); // still the same day: nothing is read again
        app.frames(1);
        EXPECT_EQ(app.app().screen().controller().evaluations(), before);

        app.clock.advance_ms(3 * 60'000);
        app.frames(2);
        EXPECT_EQ(app.text(u"gununtarihi_text"), u"3/15/2025"_s);
        EXPECT_EQ(app.text(u"gecmisislemsayisi"), u"(1)"_s) << "today.com lapsed at midnight";
        ASSERT_EQ(app.rows().size(), 1u);
        EXPECT_EQ(AppDriver::row_text(*app.rows()[0], u"domain"),
                  past_view ? u"today.com"_s : u"later.com"_s);
        EXPECT_EQ(AppDriver::row_text(*app.rows()[0], u"kalangunsayisi"), past_view ? u"0"_s : u"5"_s);
        EXPECT_EQ(app.shown(u"image_gec_fat"), past_view);

        app.clock.set(QDateTime(QDate(2025, 3, 19), QTime(8, 0))); // back from a suspend
        app.frames(2);
        EXPECT_EQ(app.text(u"gununtarihi_text"), u"3/19/2025"_s);
        EXPECT_EQ(app.context().db.hizmetsayisi(1), 1) << "later.com has one day left";
    }
}

// The lists share the records as read with the database. Over midnight the new days make records of
// their own, and the records as read take the days handed to the writer: no evaluation that day reads
// the file again.
TEST(EvaluationOverMidnight, TheRecordsAsReadTakeTheNewDaysWithoutAReadAgain) {
    AppDriver app(QDateTime(QDate(2025, 3, 14), QTime(23, 58)));
    app.seed(test_record(1, u"today.com"_s, u"2025-03-14"_s));
    app.seed(test_record(1, u"later.com"_s, u"2025-03-20"_s));
    app.start();
    app.frames(2);
    const std::uint64_t reads = app.context().db.okumalar();
    app.clock.advance_ms(4 * 60'000);
    app.frames(2);
    for (int i = 0; i < 50 && app.context().days.busy(); ++i)
        app.frames(1);
    app.press(u"gecmishizmet_buton");
    app.frames(1);
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), QStringList{u"today.com"_s});
    app.press(u"yaklasanhizmet_buton");
    app.frames(1);
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), QStringList{u"later.com"_s});
    EXPECT_EQ(app.shared().listelenecekhizmetler[0].kalangunsayisi, 5);
    EXPECT_EQ(app.context().db.okumalar(), reads);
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

// Both views list a part of the records in the order of days; the part must hold every record of
// its view and nothing of the other, however they lie among each other.
TEST_F(Evaluation, EachViewListsAllItsRecordsAndNoneOfTheOther) {
    app.seed(test_record(1, u"soon.com"_s, u"2025-03-20"_s, 6));
    app.seed(test_record(2, u"gone-host"_s, u"2025-03-01"_s, 3));
    app.seed(test_record(1, u"later.com"_s, u"2025-05-01"_s, 1));
    app.seed(test_record(1, u"gone.com"_s, u"2024-12-31"_s, 0));
    app.seed(test_record(2, u"yesterday-host"_s, u"2025-03-13"_s, 9));
    start();
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), (QStringList{u"soon.com"_s, u"later.com"_s}));
    app.press(u"gecmishizmet_buton");
    app.frames(1);
    EXPECT_EQ(names(app.shared().listelenecekhizmetler),
              (QStringList{u"gone-host"_s, u"gone.com"_s, u"yesterday-host"_s}));
    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(2)"_s);
    EXPECT_EQ(app.text(u"gecmisislemsayisi"), u"(3)"_s);
    EXPECT_EQ(app.rows().size(), 3u);
    app.press(u"yaklasanhizmet_buton");
    app.frames(1);
    EXPECT_EQ(names(app.shared().listelenecekhizmetler), (QStringList{u"soon.com"_s, u"later.com"_s}));
    EXPECT_EQ(app.shared().hizmetler.size(), 5u);
}

// Whatever evaluates the records while the lapsed are shown lists the lapsed again, under their
// highlighted tab: the rows never say one thing and the tab another.
TEST(LapsedView, StaysListedWhateverEvaluatesTheRecords) {
    struct Case {
        const char* what;
        std::function<void(AppDriver&)> act;
        QStringList lapsed;
    };
    const auto rows_of = [](AppDriver& app) {
        QStringList shown;
        for (const ui::Element* row : app.rows())
            shown.append(AppDriver::row_text(*row, u"domain"));
        shown.sort();
        return shown;
    };
    const QStringList both{u"gone-host"_s, u"gone.com"_s};
    const Case cases[] = {
        {"a market answer",
         [](AppDriver& app) {
             app.shared().server_cevap = u"0"_s;
             app.shared().server_fonk_no = 1;
             app.shared().server_cevap_durum = true;
             app.frames(2);
         },
         both},
        {"a visit to the market",
         [](AppDriver& app) {
             app.press(u"hareketebasla");
             app.press(u"menu_domainmarket_buton");
             app.frames(2);
             app.press(u"domainmarket_geri_buton");
             app.frames(2);
         },
         both},
        {"a delete of a lapsed record",
         [](AppDriver& app) {
             for (ui::Element* row : app.rows())
                 if (AppDriver::row_text(*row, u"domain") == u"gone.com"_s) {
                     row->click();
                     break;
                 }
             app.frames(1);
             app.press(u"hizmet_sil_buton");
             app.frames(2);
         },
         {u"gone-host"_s}},
        {"a new day on which one more lapses",
         [](AppDriver& app) {
             app.clock.advance_ms(7LL * 24 * 3600 * 1000);
             app.frames(3); // the date is seen at the end of a frame, the rows made in the next
         },
         {u"gone-host"_s, u"gone.com"_s, u"soon.com"_s}},
    };
    for (const Case& c : cases) {
        AppDriver app;
        app.seed(test_record(1, u"soon.com"_s, u"2025-03-20"_s, 6));
        app.seed(test_record(2, u"gone-host"_s, u"2025-03-01"_s, 0));
        app.seed(test_record(1, u"gone.com"_s, u"2024-12-31"_s, 0));
        app.http.answer_always(u"liste_oku"_s, u"0"_s);
        app.start();
        app.frames(2);
        app.press(u"gecmishizmet_buton");
        app.frames(1);
        ASSERT_EQ(rows_of(app), both) << c.what;
        c.act(app);
        EXPECT_EQ(rows_of(app), c.lapsed) << c.what;
        EXPECT_TRUE(app.shown(u"image_gec_fat")) << c.what;
        EXPECT_FALSE(app.shown(u"image_yak_fat")) << c.what;
        EXPECT_EQ(app.text(u"gecmisislemsayisi"), u"(%1)"_s.arg(c.lapsed.size())) << c.what;
    }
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

// The days of a new day as a second connection sees the file.
std::vector<int> stored_days(const QString& database) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT kalangunsayisi FROM hizmetler ORDER BY ID", -1, &s, nullptr);
    std::vector<int> days;
    while (sqlite3_step(s) == SQLITE_ROW)
        days.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return days;
}

// The first start of a day shows the records counted anew before anything is written; the days are
// stored right after that frame, and a record written in between keeps what was written.
TEST_F(Evaluation, TheCountedDaysShowFirstAndAreStoredRightAfter) {
    app.seed_language(1);
    const int a = app.seed(test_record(1, u"a.com"_s, u"2025-03-20"_s, 7)); // counted yesterday
    const int b = app.seed(test_record(1, u"b.com"_s, u"2025-04-20"_s, 38));
    app.seed(test_record(1, u"c.com"_s, u"2025-03-10"_s, 1));
    app.start();
    app.frames(1);
    EXPECT_EQ(app.shared().listelenecekhizmetler[0].kalangunsayisi, 6) << "shown as counted today";
    EXPECT_EQ(app.text(u"gecmisislemsayisi"), u"(1)"_s);
    EXPECT_EQ(stored_days(app.database_path()), (std::vector<int>{7, 38, 1})) << "nothing written yet";

    // Written by a flow between the two frames: the day's write leaves it.
    ASSERT_TRUE(app.context().db.updatehizmet_kalangunsayisi(b, 90));
    app.frames(1);
    EXPECT_EQ(stored_days(app.database_path()), (std::vector<int>{6, 90, 0}));
    hizmetTablosu read = app.stored(a);
    EXPECT_EQ(read.kalangunsayisi, 6) << "the app's own reads follow";
}

// The day's writes leave the app thread: the frame hands them over, and they reach the file when the
// writer's thread runs them. A save made before that keeps what it saved.
TEST_F(Evaluation, TheDaysAreWrittenOffTheFrameWhereTheRecordStillHoldsWhatWasRead) {
    std::vector<std::function<void()>> held;
    app.context().days.set_runner([&held](std::function<void()> work) { held.push_back(std::move(work)); });
    const int a = app.seed(test_record(1, u"a.com"_s, u"2025-03-20"_s, 7)); // counted yesterday
    const int b = app.seed(test_record(1, u"b.com"_s, u"2025-04-20"_s, 38));
    app.seed(test_record(1, u"c.com"_s, u"2025-03-10"_s, 1));
    start();
    ASSERT_EQ(held.size(), 1u) << "one batch for the whole day";
    EXPECT_EQ(stored_days(app.database_path()), (std::vector<int>{7, 38, 1})) << "the frame wrote nothing";

    ASSERT_TRUE(app.context().db.updatehizmet_kalangunsayisi(b, 90)); // a save before the batch runs
    held.front()();
    EXPECT_EQ(stored_days(app.database_path()), (std::vector<int>{6, 90, 0}));
    app.frames(1);
    EXPECT_EQ(app.stored(a).kalangunsayisi, 6) << "the app's own reads see what the writer stored";
    EXPECT_TRUE(app.log.errors.isEmpty()) << app.log.errors.join(u'\n').toStdString();
    EXPECT_EQ(held.size(), 1u) << "nothing more to write";
}

// A window import keeps a transaction open over many frames. The days wait for its end: had they
// joined it, an import that fails would take them back with its records.
TEST_F(Evaluation, TheDaysWaitForATransactionOfTheWindowToEnd) {
    const int a = app.seed(test_record(1, u"a.com"_s, u"2025-03-20"_s, 7));
    app.start();
    app.frames(1);
    {
        veritabani::Transaction import(app.context().db);
        ASSERT_TRUE(app.context().db.updatehizmet_kalangunsayisi(a, 7));
        app.frames(2);
        EXPECT_TRUE(app.log.errors.isEmpty()) << app.log.errors.join(u'\n').toStdString();
    } // rolled back, as a failed import is
    EXPECT_EQ(stored_days(app.database_path()), (std::vector<int>{7}));
    app.frames(1);
    EXPECT_EQ(stored_days(app.database_path()), (std::vector<int>{6}));
}

} // namespace
