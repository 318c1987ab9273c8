/*
 * Checks the finder that searches, filters and orders a record list, without the app around it,
 * and the words under which an order is stored. The parameterised cases each put one query to a
 * new finder and compare the names that come out. The later tests keep one finder over several
 * calls, because it may build on its last matches and must not let them distort the next answer. A
 * finder gets its list through set_records before it is asked.
 */
#include "browse/record_finder.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using browse::KindFilter;
using browse::Order;
using browse::Query;
using browse::RecordFinder;

namespace {

// An evaluated list, in the order of days left as the evaluation gives it.
RecordList evaluated() {
    // The days left are given here, not counted from a clock, so the results do not depend on the
    // day the tests run.
    auto record = [](int kind, const QString& name, const QString& registrar, const QString& expiry,
                     int days) {
        hizmetTablosu r = test_record(kind, name, expiry, days);
        r.register_ = registrar;
        return r;
    };
    // Two records share the expiry 2025-04-10 and 27 days, and two registrars differ only in
    // letter case. These ties show whether an order keeps equal records in the order of days left.
    return RecordList(RecordList::Records{
        record(1, u"zeytin.com.tr"_s, u"Turhost"_s, u"2025-03-17"_s, 3),
        record(2, u"VPS Frankfurt"_s, u"Hetzner Online"_s, u"2025-03-26"_s, 12),
        record(1, u"Example.org"_s, u"Gandi SAS"_s, u"2025-04-10"_s, 27),
        record(1, u"çiçek.net"_s, u"GoDaddy.com, LLC"_s, u"2025-04-10"_s, 27),
        record(1, u"alpha.io"_s, u"gandi sas"_s, u"2025-06-18"_s, 96),
        record(2, u"Shared hosting"_s, u"IONOS"_s, u"2025-11-09"_s, 240),
    });
}

QStringList names(const RecordList& records) {
    QStringList result;
    for (const auto& r : records)
        result.append(r.domain);
    return result;
}

struct Case {
    const char* what;
    // Written as text, kind, days and order; what a case leaves out keeps its default. 0 days
    // means no limit: the case by name passes 0 and still lists Shared hosting with 240 days left.
    Query query;
    QStringList expected;
};

class Finding : public ::testing::TestWithParam<Case> {};

TEST_P(Finding, LetsThroughWhatTheQuerySaysInItsOrder) {
    RecordFinder finder;
    finder.set_records(evaluated());
    // gtest only numbers the cases, so `what` tells which query failed.
    EXPECT_EQ(names(finder.find(GetParam().query)), GetParam().expected) << GetParam().what;
}

// Some cases match for a reason that is easy to miss. "orggandi" would be found in Example.org if
// its name and registrar were joined without a separator. With "o", hosting and 30 days, VPS
// Frankfurt matches through Hetzner Online, while Shared hosting has the letter but too many days.
// With "a" among the domains, çiçek.net matches through GoDaddy.
INSTANTIATE_TEST_SUITE_P(
    Queries, Finding,
    ::testing::Values(
        Case{"part of a name, any case", {u"EXAMPLE"_s}, {u"Example.org"_s}},
        Case{"a registrar matches as well as a name", {u"gandi"_s}, {u"Example.org"_s, u"alpha.io"_s}},
        Case{"a hosting provider", {u"hetzner"_s}, {u"VPS Frankfurt"_s}},
        Case{"spaces around the text are not searched", {u"  ionos "_s}, {u"Shared hosting"_s}},
        Case{"letters beyond ASCII fold their case", {u"ÇIÇEK"_s}, {u"çiçek.net"_s}},
        Case{"a search never matches across name and registrar", {u"orggandi"_s}, {}},
        Case{"nothing matches", {u"nowhere"_s}, {}},
        Case{"domains only",
             {{}, KindFilter::Domains},
             {u"zeytin.com.tr"_s, u"Example.org"_s, u"çiçek.net"_s, u"alpha.io"_s}},
        Case{"hosting accounts only", {{}, KindFilter::Hostings}, {u"VPS Frankfurt"_s, u"Shared hosting"_s}},
        Case{"expiring within 27 days includes the 27th",
             {{}, KindFilter::All, 27},
             {u"zeytin.com.tr"_s, u"VPS Frankfurt"_s, u"Example.org"_s, u"çiçek.net"_s}},
        Case{"filters and text together", {u"o"_s, KindFilter::Hostings, 30}, {u"VPS Frankfurt"_s}},
        Case{"by name, collated, case ignored",
             {{}, KindFilter::All, 0, Order::Name},
             {u"alpha.io"_s, u"çiçek.net"_s, u"Example.org"_s, u"Shared hosting"_s, u"VPS Frankfurt"_s,
              u"zeytin.com.tr"_s}},
        Case{"by registrar; equal registrars keep the order of days",
             {{}, KindFilter::All, 0, Order::Registrar},
             {u"Example.org"_s, u"alpha.io"_s, u"çiçek.net"_s, u"VPS Frankfurt"_s, u"Shared hosting"_s,
              u"zeytin.com.tr"_s}},
        Case{"by expiry; the same day keeps the order of days",
             {{}, KindFilter::All, 0, Order::Expiry},
             {u"zeytin.com.tr"_s, u"VPS Frankfurt"_s, u"Example.org"_s, u"çiçek.net"_s, u"alpha.io"_s,
              u"Shared hosting"_s}},
        Case{"a search in another order",
             {u"a"_s, KindFilter::Domains, 0, Order::Name},
             {u"alpha.io"_s, u"çiçek.net"_s, u"Example.org"_s}}));

TEST(RecordFinder, AQueryThatLetsAllThroughGivesTheEvaluatedListItself) {
    RecordFinder finder;
    const auto records = evaluated();
    finder.set_records(records);
    // The blanks are trimmed away, which leaves no text to search for, so the very list that was
    // set must come back.
    EXPECT_TRUE(finder.find(Query{u"  "_s}).same_as(records));
    EXPECT_FALSE(finder.find(Query{u"a"_s}).same_as(records));
    EXPECT_TRUE(finder.find(Query{}).same_as(records));
    // Index 4 is alpha.io. Equal addresses show that the result refers to the shared records.
    EXPECT_EQ(&finder.find(Query{u"alpha"_s})[0], &records[4]) << "found, not copied";
}

// Typing narrows the last matches; deleting a letter, or changing a filter, searches the whole list
// again. Each step must give what a fresh search gives.
TEST(RecordFinder, TypingAndDeletingGiveWhatAFreshSearchGives) {
    RecordFinder finder;
    finder.set_records(evaluated());
    // "g" matches four records and "ga" two, so going back to "g" has to bring two of them back.
    // "go" among the hosting accounts finds nothing, yet over all kinds it finds çiçek.net through
    // GoDaddy; narrowing the empty result would miss it.
    const std::vector<Query> steps = {{u"g"_s},
                                      {u"ga"_s},
                                      {u"gan"_s},
                                      {u"ga"_s},
                                      {u"g"_s},
                                      {u"g"_s, KindFilter::Hostings},
                                      {u"go"_s, KindFilter::Hostings},
                                      {u"go"_s},
                                      {u"go"_s, KindFilter::All, 0, Order::Name},
                                      {}};
    for (const Query& q : steps) {
        // A new finder for each step has no earlier matches to build on, so its answer serves as
        // the reference.
        RecordFinder fresh;
        fresh.set_records(evaluated());
        EXPECT_EQ(names(finder.find(q)), names(fresh.find(q))) << q.text.toStdString();
    }
}

TEST(RecordFinder, ANewListForgetsTheLastMatches) {
    RecordFinder finder;
    finder.set_records(evaluated());
    EXPECT_EQ(names(finder.find(Query{u"alp"_s})), QStringList{u"alpha.io"_s});
    const RecordList before = evaluated();
    RecordList::Records more(before.begin(), before.end());
    more.push_back(test_record(1, u"alpine.dev"_s, u"2026-01-01"_s, 300));
    finder.set_records(RecordList(std::move(more)));
    // "alpi" continues "alp", so by the text alone the last matches could be narrowed. They held
    // only alpha.io, and the result would be empty; set_records has to drop them for alpine.dev to
    // be found.
    EXPECT_EQ(names(finder.find(Query{u"alpi"_s})), QStringList{u"alpine.dev"_s});
    finder.set_records({});
    // The same query as before, now on an empty list: remembered positions would point at records
    // that are gone.
    EXPECT_TRUE(finder.find(Query{u"alpi"_s}).empty());
}

// The evaluation lists the upcoming as a part of every record it read: positions, orders and the
// folded text are those of the part, never of the records around it.
TEST(RecordFinder, SearchesAPartOfTheRecordsAsAListOfItsOwn) {
    RecordFinder finder;
    // Three records from index 2 on: Example.org, çiçek.net and alpha.io. alpha.io is therefore at
    // position 2 here, not 4.
    finder.set_records(evaluated().part(2, 3));
    EXPECT_EQ(names(finder.find(Query{})), (QStringList{u"Example.org"_s, u"çiçek.net"_s, u"alpha.io"_s}));
    EXPECT_EQ(names(finder.find(Query{u"gandi"_s})), (QStringList{u"Example.org"_s, u"alpha.io"_s}));
    EXPECT_EQ(names(finder.find(Query{{}, KindFilter::All, 0, Order::Name})),
              (QStringList{u"alpha.io"_s, u"çiçek.net"_s, u"Example.org"_s}));
    // zeytin.com.tr lies before the part and the IONOS record behind it, so these two searches
    // test both ends.
    EXPECT_EQ(names(finder.find(Query{u"zeytin"_s})), QStringList{});
    EXPECT_EQ(names(finder.find(Query{u"ionos"_s})), QStringList{});
}

TEST(RecordOrderWords, ReadBackWhatIsStoredAndDaysLeftForAnythingElse) {
    // An order added later has to be added here by hand; nothing in this test notices one that is
    // left out.
    for (Order o : {Order::DaysLeft, Order::Name, Order::Registrar, Order::Expiry})
        EXPECT_EQ(browse::order_from_word(browse::order_word(o)), o);
    EXPECT_EQ(browse::order_from_word(u"by size"_s), Order::DaysLeft);
    EXPECT_EQ(browse::order_from_word({}), Order::DaysLeft);
}

} // namespace
