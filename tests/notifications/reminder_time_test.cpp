#include "desktop/reminder_time.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QDateTime utc(int y, int m, int d, int h, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

// Berlin: clocks go forward 02:00 -> 03:00 on 2025-03-30 and back 03:00 -> 02:00 on 2025-10-26.
TEST(ReminderTime, TheFirstMomentOfAWallClockTime) {
    const struct {
        const char* key;
        QDateTime moment;
    } cases[] = {
        {"2025-03-29T10:00:00", utc(2025, 3, 29, 9)},  // winter time, +1
        {"2025-03-30T10:00:00", utc(2025, 3, 30, 8)},  // summer time from that night on, +2
        {"2025-03-30T02:30:00", utc(2025, 3, 30, 1)},  // skipped: as soon as the clock shows 03:00
        {"2025-10-26T10:00:00", utc(2025, 10, 26, 9)}, // winter time again
        {"2024-02-29T10:00:00", utc(2024, 2, 29, 9)},
    };
    for (const auto& c : cases) {
        const QDateTime moment = reminder_time::first_moment(QString::fromLatin1(c.key));
        EXPECT_EQ(moment.toUTC(), c.moment) << c.key;
    }
    EXPECT_FALSE(reminder_time::first_moment(u"not a time"_s).isValid());
}

TEST(ReminderTime, KeysAreLocalAndOrderedAsText) {
    EXPECT_EQ(reminder_time::wall_key(utc(2025, 7, 1, 8)), u"2025-07-01T10:00:00"_s);
    EXPECT_EQ(reminder_time::wall_key(QDateTime(QDate(2025, 1, 2), QTime(10, 0))), u"2025-01-02T10:00:00"_s);
    EXPECT_LT(reminder_time::wall_key(utc(2025, 3, 30, 0, 59)), reminder_time::wall_key(utc(2025, 3, 30, 1)));
    // Outside four-digit years the text order would break.
    EXPECT_EQ(reminder_time::wall_key(QDateTime()), QString());
    EXPECT_EQ(reminder_time::wall_key(QDateTime(QDate(10000, 1, 1), QTime(10, 0))), QString());
}

} // namespace
