/*
 * Checks how lists of records share storage. Parts, copies and picked orders made from a list show
 * its own records, which the tests prove by comparing addresses, while a replace through one list
 * must stay invisible to the others. Each test starts from the same three records and reads the
 * result back as names in order.
 */
#include "storage/record_list.h"
#include "test_record.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each call builds new records, so two calls give equal lists that are not the same list; the
// identity test depends on that.
RecordList three() {
    return RecordList(RecordList::Records{test_record(1, u"a.com"_s, u"2030-01-01"_s, 1),
                                          test_record(1, u"b.com"_s, u"2030-01-02"_s, 2),
                                          test_record(2, u"c-host"_s, u"2030-01-03"_s, 3)});
}

QStringList names(const RecordList& records) {
    QStringList out;
    for (const hizmetTablosu& r : records)
        out.append(r.domain);
    return out;
}

} // namespace

TEST(RecordList, APartSharesTheRecordsOfTheWhole) {
    const RecordList all = three();
    // The arguments are a start and a count: from place 1 take 2, which gives b.com and c-host.
    const RecordList tail = all.part(1, 2);
    EXPECT_EQ(names(tail), (QStringList{u"b.com"_s, u"c-host"_s}));
    EXPECT_EQ(&tail[0], &all[1]) << "not a copy";
    // A part of a part counts from the part's own start: place 1 of tail is place 2 of the whole.
    EXPECT_EQ(names(tail.part(1, 1)), QStringList{u"c-host"_s});
    // A start equal to the size is allowed with a count of 0. Below, 2 + 2 runs past the three
    // records, and a start of 4 is refused even for no records.
    EXPECT_TRUE(all.part(3, 0).empty());
    EXPECT_THROW((void)all.part(2, 2), std::out_of_range);
    EXPECT_THROW((void)all.part(4, 0), std::out_of_range);
    EXPECT_THROW((void)tail.at(2), std::out_of_range);
}

TEST(RecordList, TheSameRecordsAreToldApartFromEqualOnes) {
    const RecordList all = three();
    const RecordList copy = all;
    EXPECT_TRUE(copy.same_as(all));
    EXPECT_FALSE(three().same_as(all)) << "equal records, read anew";
    EXPECT_FALSE(all.part(0, 2).same_as(all));
    EXPECT_TRUE(all.part(1, 2).same_as(all.part(1, 2)));
    RecordList cleared = all;
    cleared.clear();
    RecordList other = all;
    other.clear();
    EXPECT_FALSE(cleared.same_as(other)) << "each clear is a list of its own";
}

// A reader that took the records keeps them as they were when another list puts a record in place;
// the writer sees its record; a list that holds its records alone is written in place.
TEST(RecordList, AReplacedRecordIsSeenOnlyByTheListThatReplacedIt) {
    RecordList all = three();
    const RecordList shown = all.part(1, 2);
    hizmetTablosu renewed = all[1];
    renewed.bittarih = u"2031-01-02"_s;
    // The part still holds these records, so the write needs storage of its own: all[1] gets 2031
    // while shown[0], the same record until now, keeps 2030.
    all.replace(1, renewed);
    EXPECT_EQ(all[1].bittarih, u"2031-01-02"_s);
    EXPECT_EQ(shown[0].bittarih, u"2030-01-02"_s);
    EXPECT_EQ(names(all), (QStringList{u"a.com"_s, u"b.com"_s, u"c-host"_s}));

    // Taken after the first replace, since that one had to leave the shared storage.
    const hizmetTablosu* before = &all[0];
    renewed.satisdurumu = 1;
    all.replace(1, renewed);
    EXPECT_EQ(&all[0], before) << "held alone: no copy";
    EXPECT_EQ(all[1].satisdurumu, 1);
    EXPECT_EQ(shown[0].satisdurumu, 0);

    RecordList part = shown;
    part.replace(0, renewed);
    EXPECT_EQ(names(part), (QStringList{u"b.com"_s, u"c-host"_s}));
    EXPECT_EQ(shown[0].satisdurumu, 0);
    EXPECT_THROW(part.replace(2, renewed), std::out_of_range);
}

// The evaluation lists the records as the database read them in its order of days, and a search the
// records it found: both are places, kept by parts, and a record put in place lands where its place
// shows it.
TEST(RecordList, PickedRecordsAreShownWhereTheyAre) {
    const RecordList all = three();
    const RecordList by_days = all.picked({2, 0, 1});
    EXPECT_EQ(names(by_days), (QStringList{u"c-host"_s, u"a.com"_s, u"b.com"_s}));
    EXPECT_EQ(&by_days[0], &all[2]) << "not a copy";
    EXPECT_EQ(names(by_days.part(1, 2)), (QStringList{u"a.com"_s, u"b.com"_s}));
    // Places count within the list that is asked: this part is a.com, b.com, so {1, 0} turns it
    // into b.com, a.com.
    EXPECT_EQ(names(by_days.part(1, 2).picked({1, 0})), (QStringList{u"b.com"_s, u"a.com"_s}));
    EXPECT_EQ(names(all.part(1, 2).picked({1, 0})), (QStringList{u"c-host"_s, u"b.com"_s}));
    EXPECT_EQ(RecordList::Records(by_days.begin(), by_days.end()).size(), 3u);
    EXPECT_EQ(std::find_if(by_days.begin(), by_days.end(),
                           [](const hizmetTablosu& r) { return r.domain == u"b.com"_s; }) -
                  by_days.begin(),
              2);
    EXPECT_FALSE(by_days.same_as(all.picked({2, 0, 1}))) << "an order made anew";
    EXPECT_EQ(names(by_days.picked({2, 0})), (QStringList{u"b.com"_s, u"c-host"_s})) << "what a search found";
    EXPECT_TRUE(all.picked({}).empty());
    // One place outside the list is enough to refuse the whole pick.
    EXPECT_THROW((void)all.picked({0, 1, 3}), std::out_of_range);

    RecordList edited = by_days;
    hizmetTablosu renamed = edited[1];
    renamed.domain = u"a2.com"_s;
    // Place 1 of this order is a.com, which is place 0 of the whole.
    edited.replace(1, renamed);
    EXPECT_EQ(names(edited), (QStringList{u"c-host"_s, u"a2.com"_s, u"b.com"_s}));
    EXPECT_EQ(names(by_days), (QStringList{u"c-host"_s, u"a.com"_s, u"b.com"_s}));
    EXPECT_EQ(names(all), (QStringList{u"a.com"_s, u"b.com"_s, u"c-host"_s}));
}
