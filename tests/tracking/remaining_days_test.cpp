/*
 * Checks the count of days left before an expiry, first as a bare rule and then through a started
 * app. kalan_gun gets dates or stored text directly; the last test seeds records, starts the app
 * under a fixed clock and reads the counts back from memory and from the database. One table feeds
 * both levels.
 */
#include "app_driver.h"
#include "test_record.h"
#include "tracking/remaining_days.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// In these rows the rule gives the offset itself from 1 up, 1 for today and offset + 1 for past
// days. An evaluation stores 0 where the rule goes negative: -10 gives -9 and is stored as 0.
struct DaysCase {
    int offset; // expiry minus today, in calendar days
    int rule;   // what the rule gives
    int stored; // what an evaluation stores
};

const DaysCase kCases[] = {
    {0, 1, 1},    // today
    {1, 1, 1},    // tomorrow
    {-1, 0, 0},   // yesterday
    {30, 30, 30}, // thirty days ahead
    {-10, -9, 0}, // ten days ago
};

TEST(RemainingDays, RuleDependsOnlyOnTheCalendar) {
    const QDate today(2025, 3, 14);
    for (const DaysCase& c : kCases)
        EXPECT_EQ(kalan_gun(today, today.addDays(c.offset)), c.rule) << "offset " << c.offset;
}

TEST(RemainingDays, StoredTextIsReadByPosition) {
    const QDate today(2025, 3, 14);
    EXPECT_EQ(kalan_gun(today, u"2025-03-20"_s), 6);
    EXPECT_EQ(kalan_gun(today, u"2025-03-20T23:59:59Z"_s), 6); // characters after position 9 are ignored
    // Some of these break the fixed positions, such as the month without its zero; others have the
    // right shape but name no real date, such as 30 February.
    for (const QString& bad : {u""_s, u"2025-3-20"_s, u"20-03-2025"_s, u"2025-02-30"_s, u"abcd-ef-gh"_s,
                               u"2025-13-01"_s, u"+025-03-20"_s})
        EXPECT_FALSE(kalan_gun(today, bad).has_value()) << bad.toStdString();
}

// The whole evaluation under a fake clock: the time of day and a daylight-saving change never move
// the result.
TEST(RemainingDays, EvaluationStoresTheSameAtEveryTimeOfDay) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    // The second and third days are those on which Berlin changes its clocks. No time below lies
    // between 02:00 and 03:00, an hour that 30 March skips.
    const QDate days[] = {QDate(2025, 3, 14), QDate(2025, 3, 30), QDate(2025, 10, 26), QDate(2024, 2, 29)};
    const QTime times[] = {QTime(0, 0),  QTime(0, 30), QTime(3, 30),     QTime(9, 59),
                           QTime(10, 0), QTime(10, 1), QTime(23, 59, 59)};
    for (const QDate& today : days) {
        for (const QTime& time : times) {
            AppDriver app(QDateTime(today, time, berlin));
            std::vector<int> ids;
            for (const DaysCase& c : kCases) {
                ids.push_back(app.seed(test_record(1, u"d%1.com"_s.arg(ids.size()),
                                                   today.addDays(c.offset).toString(u"yyyy-MM-dd"_s), 77)));
            }
            app.start();
            app.frames(2);
            std::map<int, int> stored;
            for (const hizmetTablosu& r : app.shared().hizmetler)
                stored[r.ID] = r.kalangunsayisi;
            std::vector<hizmetTablosu> from_disk;
            app.context().db.hizmet_oku(from_disk);
            // Memory is matched by record ID, the database by position, so the records must come
            // back in the order they were seeded.
            for (std::size_t i = 0; i < ids.size(); ++i) {
                EXPECT_EQ(stored[ids[i]], kCases[i].stored)
                    << today.toString().toStdString() << " " << time.toString().toStdString() << " offset "
                    << kCases[i].offset;
                EXPECT_EQ(from_disk[i].kalangunsayisi, kCases[i].stored);
            }
        }
    }
}

} // namespace
