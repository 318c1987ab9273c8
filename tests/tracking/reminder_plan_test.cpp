/*
 * Checks the planning of reminders with plain values, without starting the app or touching a
 * device. The first tests take the building blocks one by one: which slots survive the lead-time
 * rule, which identifier a slot gets and when it fires. The plan tests then combine them through
 * one shared request, and read the resulting plan for what to cancel, what to schedule and which
 * identifiers to store.
 */
#include "tracking/reminder_plan.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;
using namespace reminders;

namespace {

// Slots 2, 3 and 4 survive only when R is greater than 7, 15 and 30, so 8 keeps slot 2 and 7 drops
// it. The shortened flag is set only when a toggle that was on loses its slot: with R at 4 and
// every toggle off it stays false.
TEST(LeadTimeRule, DropsTheSlotsTheExpiryIsTooNearFor) {
    struct Case {
        int R;
        Flags toggles;
        Flags slots;
        bool shortened;
    };
    const Case cases[] = {
        {20, {true, true, true, true}, {true, true, true, false}, true},
        {8, {false, true, false, false}, {false, true, false, false}, false}, // 8 > 7: tomorrow
        {7, {false, true, false, false}, {false, false, false, false}, true},
        {31, {true, true, true, true}, {true, true, true, true}, false},
        {30, {false, false, false, true}, {false, false, false, false}, true},
        {16, {false, false, true, false}, {false, false, true, false}, false},
        {15, {false, false, true, false}, {false, false, false, false}, true},
        // Slot 1 follows its toggle: every flow refused R below 3 before.
        {3, {true, false, false, false}, {true, false, false, false}, false},
        {4, {false, false, false, false}, {false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        const LeadTimeResult r = sure_kurali(c.R, c.toggles);
        EXPECT_EQ(r.slots, c.slots) << "R = " << c.R;
        EXPECT_EQ(r.shortened, c.shortened) << "R = " << c.R;
    }
}

// Up to ID 2147 the identifier is ID * 1,000,000 + the time as HHMMSS + slot - 1: record 12 at
// 14:05:09 gives 12140509 for slot 1 and 12140512 for slot 4. 2148 * 1,000,000 would pass the
// 32-bit limit of 2147483647, so from there it is -(ID * 4 + slot - 1) and the time plays no part:
// 2148 gives -8592 to -8595.
TEST(ReminderIdentifiers, RecordDigitsThenTheTimeOfDayUpToID2147AndNegativeBeyond) {
    struct Case {
        int ID;
        QTime time;
        int slot;
        std::optional<std::int32_t> id;
    };
    const Case cases[] = {
        {12, QTime(14, 5, 9), 1, 12140509},
        {12, QTime(14, 5, 9), 4, 12140512},
        {7, QTime(9, 3, 7), 1, 7090307}, // the hour's leading zero included
        {1, QTime(0, 0, 0), 1, 1000000},
        {2147, QTime(23, 59, 59), 4, 2147235962},
        {2148, QTime(0, 0, 0), 1, -8592},
        {2148, QTime(23, 59, 59), 4, -8595},
        {1'000'000, QTime(14, 30, 0), 1, -4'000'000},
        {1'000'000, QTime(14, 30, 0), 4, -4'000'003},
        {536'870'911, QTime(8, 0, 0), 4, -2147483647},
        {536'870'912, QTime(8, 0, 0), 1, std::nullopt}, // four per record no longer fit 32 bits
        {0, QTime(8, 0, 0), 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kimlik(c.ID, c.time, c.slot), c.id) << c.ID << " slot " << c.slot;
}

// Whatever the time of each save, no identifier of one record is one of another's.
TEST(ReminderIdentifiers, NeverShared) {
    // The last second of the day in slot 4 gives 235962, still below 1,000,000, so it cannot carry
    // into the record's digits.
    const QTime times[] = {QTime(0, 0, 0), QTime(9, 59, 59), QTime(23, 59, 59)};
    const int ids[] = {1, 2, 9, 10, 11, 99, 100, 214, 215, 1000, 2146, 2147, 2148, 2149, 10'000, 1'000'000};
    std::set<std::int32_t> seen;
    std::size_t count = 0;
    for (int id : ids) {
        // One record may meet its own identifiers again, as 2148 does at all three times. They are
        // merged here first, so that only a clash between two records fails.
        std::set<std::int32_t> own;
        for (const QTime& t : times)
            for (int slot = 1; slot <= kSlots; ++slot)
                own.insert(*kimlik(id, t, slot));
        for (std::int32_t x : own)
            EXPECT_TRUE(seen.insert(x).second) << "record " << id << " shares " << x;
        count += own.size();
    }
    EXPECT_EQ(seen.size(), count);
    // Two saves in the same second: the ID digits lead.
    EXPECT_NE(kimlik(5, QTime(14, 30, 0), 1), kimlik(6, QTime(14, 30, 0), 1));
}

// Berlin leaves winter time on 2025-03-30 and returns to it on 2025-10-26.
TEST(ReminderFireTime, TenOClockLocalAcrossADaylightSavingChange) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    struct Case {
        QDateTime now;
        int R;
        int lead;
        QDate day;
    };
    // The day is today + R - lead: 14 March + 20 - 3 is 31 March, past the clock change. In the
    // last row the sum is today at 10:00, before the 14:30 of now, and it is returned without
    // being moved forward.
    const Case cases[] = {
        {QDateTime(QDate(2025, 3, 14), QTime(14, 30), berlin), 20, 3, QDate(2025, 3, 31)},
        {QDateTime(QDate(2025, 3, 14), QTime(14, 30), berlin), 20, 15, QDate(2025, 3, 19)},
        {QDateTime(QDate(2025, 10, 20), QTime(8, 0), berlin), 40, 30, QDate(2025, 10, 30)},
        {QDateTime(QDate(2025, 3, 14), QTime(14, 30), berlin), 3, 3, QDate(2025, 3, 14)}, // already past
    };
    for (const Case& c : cases) {
        const QDateTime fire = fire_time(c.now, c.R, c.lead);
        EXPECT_EQ(fire.date(), c.day);
        EXPECT_EQ(fire.time(), QTime(10, 0));
        EXPECT_EQ(fire.timeZone(), berlin);
        EXPECT_EQ(fire, QDateTime(c.day, QTime(10, 0), berlin));
    }
    // Summer time: 08:00 UTC; winter time: 09:00 UTC.
    EXPECT_EQ(fire_time(cases[0].now, 20, 3).toUTC().time(), QTime(8, 0));
    EXPECT_EQ(fire_time(cases[0].now, 20, 15).toUTC().time(), QTime(9, 0));
}

using Stored = std::array<std::optional<std::int32_t>, kSlots>;

// With ID 12 and 14:05:09 the first new identifier is 12140509. A 0 in stored means that the slot
// has none yet, which is the default for all four. The blanks around the name show that a plan
// uses it untrimmed in the title.
Request request(Flags slots, Identifiers stored = {}) {
    Request r;
    r.ID = 12;
    r.R = 20;
    r.slots = slots;
    r.name = u" shop.com "_s;
    r.texts = {u": reminder"_s, {u"t3"_s, u"t7"_s, u"t15"_s, u"t30"_s}};
    r.now = QDateTime(QDate(2025, 3, 14), QTime(14, 5, 9), QTimeZone("Europe/Berlin"));
    r.stored = stored;
    return r;
}

TEST(ReminderPlans, CreationSchedulesAndStoresTheSlotsThatAreOn) {
    const Plan plan = olusturma_plani(request({true, true, true, false}), true);
    EXPECT_TRUE(plan.cancel.empty());
    ASSERT_EQ(plan.schedule.size(), 3u);
    // R is 20, so the slots fire 20 - 3, 20 - 7 and 20 - 15 days from today.
    const int days[] = {17, 13, 5};
    for (int k = 0; k < 3; ++k) {
        const Scheduled& s = plan.schedule[k];
        EXPECT_EQ(s.slot, k + 1);
        EXPECT_EQ(s.id, 12140509 + k);
        EXPECT_EQ(s.time.date(), QDate(2025, 3, 14).addDays(days[k]));
        EXPECT_EQ(s.time.time(), QTime(10, 0));
        EXPECT_EQ(s.title, u" shop.com : reminder"_s);
    }
    EXPECT_EQ(plan.schedule[2].text, u"t15"_s);
    EXPECT_EQ(plan.store, (Stored{12140509, 12140510, 12140511, std::nullopt}));

    // Without the device's permission the identifiers are stored all the same.
    const Plan quiet = olusturma_plani(request({true, false, false, false}), false);
    EXPECT_TRUE(quiet.schedule.empty());
    EXPECT_EQ(quiet.store[0], 12140509);
}

// Every stored identifier is cancelled, whether its slot is on or not. Slot 2 is then scheduled
// again under its old 5550001 and needs no storing, while slot 3 had none and gets a new one. Slot
// 4 is off and is only cancelled.
TEST(ReminderPlans, UpdateCancelsAllReusesStoredIdentifiersAndStoresOnlyNewOnes) {
    const Identifiers stored = {0, 5550001, 0, 5550003};
    const Plan plan = guncelleme_plani(request({false, true, true, false}, stored));
    EXPECT_EQ(plan.cancel, (std::vector<std::int32_t>{5550001, 5550003}));
    ASSERT_EQ(plan.schedule.size(), 2u);
    EXPECT_EQ(plan.schedule[0].id, 5550001);
    EXPECT_EQ(plan.schedule[1].id, 12140511); // base + 2
    EXPECT_EQ(plan.store, (Stored{std::nullopt, std::nullopt, 12140511, std::nullopt}));

    const Plan off = guncelleme_plani(request({false, false, false, false}, stored));
    EXPECT_EQ(off.cancel, (std::vector<std::int32_t>{5550001, 5550003}));
    EXPECT_TRUE(off.schedule.empty());
    EXPECT_EQ(off.store, Stored{});
}

TEST(ReminderPlans, DeletionCancelsTheStoredIdentifiersOnly) {
    const Plan plan = silme_plani({0, 5550001, 0, 5550003});
    EXPECT_EQ(plan.cancel, (std::vector<std::int32_t>{5550001, 5550003}));
    EXPECT_TRUE(plan.schedule.empty());
}

TEST(ReminderPlans, ARecordBeyondTheIdentifiersGetsNone) {
    Request r = request({true, false, false, false});
    // Four identifiers for this ID would need numbers beyond 2,400,000,000, which 32 bits cannot
    // hold. The slot is then listed by its number in unscheduled, with nothing stored for it.
    r.ID = 600'000'000;
    const Plan plan = olusturma_plani(r, true);
    EXPECT_TRUE(plan.schedule.empty());
    EXPECT_FALSE(plan.store[0]);
    EXPECT_EQ(plan.unscheduled, std::vector<int>{1});
}

} // namespace
