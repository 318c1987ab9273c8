/*
 * Checks which records yenileme::siradakiler picks and in what order, from a hand-made list,
 * states and a fixed time, without the app or a database.
 */
#include "refresh/next_records.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kNow = 1'800'000'000;

TEST(NextRecords, UrgentFirstThenOldestConfirmationAndNothingFreshOrHosted) {
    std::vector<hizmetTablosu> records;
    // The expiry date is the same for all, so the cases differ in the days given.
    auto add = [&](int id, int hizmettur, int days) {
        hizmetTablosu r = test_record(hizmettur, u"n%1.com"_s.arg(id), u"2030-01-01"_s, days);
        r.ID = id;
        records.push_back(r);
    };
    yenileme::Durumlar states;
    auto state = [&](int id, qint64 confirmed_ago, qint64 asked_ago, bool by_hand = false) {
        YenilemeDurumu d;
        d.ID = id;
        d.dogrulandi = kNow - confirmed_ago;
        // A negative asked_ago stores 0, for a record not asked yet.
        d.denendi = asked_ago < 0 ? 0 : kNow - asked_ago;
        d.elle = by_hand;
        states[id] = d;
    };
    add(1, 1, 300), state(1, 10 * yenileme::kGun, -1);     // not urgent, confirmed long ago
    add(2, 1, 20), state(2, 2 * yenileme::kGun, -1);       // urgent
    add(3, 1, 0), state(3, 3 * yenileme::kGun, -1);        // lapsed: urgent, older
    add(4, 1, 200);                                        // never confirmed
    add(5, 2, 10);                                         // hosting
    add(6, 1, 10), state(6, 5 * yenileme::kGun, -1, true); // dated by hand: its registration is asked
    add(7, 1, 10), state(7, yenileme::kGun / 2, -1);       // confirmed within the day
    add(8, 1, 10), state(8, 2 * yenileme::kGun, 600);      // asked ten minutes ago, no answer
    add(9, 1, 45), state(9, 2 * yenileme::kGun, 2 * 3600);
    const RecordList list(records);
    // The urgent ones come by age of confirmation: 6 (five days), 3 (three), then 2 and 9 (two
    // each). Of the others, 4 has no state and goes ahead of 1, confirmed ten days ago.
    EXPECT_EQ(yenileme::siradakiler(list, states, kNow, 100), (std::vector<int>{6, 3, 2, 9, 4, 1}));
    // The limit cuts the list after sorting.
    EXPECT_EQ(yenileme::siradakiler(list, states, kNow, 2), (std::vector<int>{6, 3}));
    EXPECT_TRUE(yenileme::siradakiler(RecordList(), states, kNow, 5).empty());
}

} // namespace
