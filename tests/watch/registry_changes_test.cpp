/*
 * Compares two refresh states of one record and checks which changes come out and which of them
 * notify, without running the app. Each row of a table goes through registry_changes, and what
 * that returns goes through notifies. Two further tests cover the expiry that is measured against
 * the record's own date, and the identifiers that keep a change's notice apart from the reminders.
 */
#include "test_record.h"
#include "tracking/reminder_reconcile.h"
#include "watch/change_notice.h"
#include "watch/registry_changes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using watch::RegistryChange;

// Builds a state that has had an answer, since dogrulandi is set. Server and status lists are one
// text with a line per entry. A row that leaves out dnssec and expiry has them empty on both sides
// and so expects no change of either.
YenilemeDurumu seen(const QString& registrar, const QString& servers, const QString& statuses,
                    const QString& dnssec = {}, const QString& expiry = {}) {
    YenilemeDurumu d;
    d.ID = 1;
    d.dogrulandi = 1'700'000'000;
    d.kayitci = registrar;
    d.isimsunuculari = servers;
    d.durumlar = statuses;
    d.dnssec = dnssec;
    d.kayit_bitis = expiry;
    return d;
}

struct Case {
    const char* what;
    YenilemeDurumu before;
    YenilemeDurumu after;
    // In the order registry_changes has to return them; a status that went comes before one that
    // was added.
    std::vector<RegistryChange> changes;
    // Runs parallel to changes: notified[i] is the expected answer for changes[i], so both lists
    // need the same length.
    std::vector<bool> notified;
};

TEST(RegistryChanges, EachChangeOnceAndOnlyTheOnesThatMatterNotify) {
    const QString ns = u"ns1.a.net\nns2.a.net"_s;
    const QString lock = u"client transfer prohibited"_s;
    // Unlike seen(), this sets no dogrulandi: it stands for a record without any answer yet, so
    // nothing in its first answer may count as a change.
    YenilemeDurumu never;
    never.ID = 1;
    // Keeps the registrar and the name servers but has no statuses. The row that uses it gets a
    // lock in its answer and still expects the registrar change alone.
    YenilemeDurumu released = seen(u"Reg"_s, ns, {});
    released.birakildi = true;
    const Case cases[] = {
        {"nothing changed",
         seen(u"Reg"_s, ns, lock, u"signed"_s),
         seen(u"Reg"_s, ns, lock, u"signed"_s),
         {},
         {}},
        {"first answer: nothing was known",
         never,
         seen(u"Reg"_s, ns, lock, u"signed"_s, u"2026-04-01"_s),
         {},
         {}},
        {"known before this version kept them",
         seen({}, {}, lock),
         seen(u"Reg"_s, ns, lock, u"signed"_s),
         {},
         {}},
        {"another registrar",
         seen(u"Reg"_s, ns, {}),
         seen(u"Thief"_s, ns, {}),
         {{u"registrar"_s, u"Reg"_s, u"Thief"_s}},
         {true}},
        {"name servers in another order and case",
         seen(u"Reg"_s, ns, {}),
         seen(u"Reg"_s, u"NS2.a.net\nns1.a.net"_s, {}),
         {},
         {}},
        {"other name servers",
         seen(u"Reg"_s, ns, {}),
         seen(u"Reg"_s, u"ns1.b.net"_s, {}),
         {{u"nameservers"_s, ns, u"ns1.b.net"_s}},
         {true}},
        {"a server's answer without name servers says nothing",
         seen(u"Reg"_s, ns, {}),
         seen(u"Reg"_s, {}, {}),
         {},
         {}},
        {"lock removed, hold set",
         seen(u"Reg"_s, ns, lock + u"\nok"_s),
         seen(u"Reg"_s, ns, u"ok\nclient hold"_s),
         {{u"status_removed"_s, lock, {}}, {u"status_added"_s, {}, u"client hold"_s}},
         {true, true}},
        {"lock set, hold lifted",
         seen(u"Reg"_s, ns, u"server hold"_s),
         seen(u"Reg"_s, ns, u"server transfer prohibited"_s),
         {{u"status_removed"_s, u"server hold"_s, {}},
          {u"status_added"_s, {}, u"server transfer prohibited"_s}},
         {false, false}},
        {"back from released: the registrar is compared, the statuses are new",
         released,
         seen(u"Other"_s, ns, lock),
         {{u"registrar"_s, u"Reg"_s, u"Other"_s}},
         {true}},
        {"signing turned off",
         seen(u"Reg"_s, ns, {}, u"signed"_s),
         seen(u"Reg"_s, ns, {}, u"unsigned"_s),
         {{u"dnssec"_s, u"signed"_s, u"unsigned"_s}},
         {false}},
        {"expiry earlier than the registry's last",
         seen(u"Reg"_s, ns, {}, {}, u"2026-04-01"_s),
         seen(u"Reg"_s, ns, {}, {}, u"2025-04-01"_s),
         {{u"expiry_earlier"_s, u"2026-04-01"_s, u"2025-04-01"_s}},
         {true}},
        {"expiry later",
         seen(u"Reg"_s, ns, {}, {}, u"2025-04-01"_s),
         seen(u"Reg"_s, ns, {}, {}, u"2026-04-01"_s),
         {},
         {}},
    };
    // One record serves all rows. Its date equals the expiry in the first-answer row, so that row
    // holds no earlier expiry whichever date it is measured from.
    const hizmetTablosu record = test_record(1, u"a.com"_s, u"2026-04-01"_s, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RegistryChange> changes = watch::registry_changes(c.before, c.after, record);
        // Vector equality also checks the order. In the row with a lock removed and a hold set,
        // "ok" stands in both lists and drops out, which leaves the lock as removed and then
        // "client hold" as added.
        EXPECT_EQ(changes, c.changes);
        std::vector<bool> notified;
        for (const RegistryChange& change : changes)
            notified.push_back(watch::notifies(change));
        EXPECT_EQ(notified, c.notified);
    }
}

// The first answer this version reads has no registry expiry to compare with: the record's own date
// is the registry's where the registry gave it, never where the user picked it.
TEST(RegistryChanges, AnEarlierExpiryIsMeasuredFromTheRecordsDateOnlyWhenTheRegistryGaveIt) {
    const hizmetTablosu record = test_record(1, u"a.com"_s, u"2026-04-01"_s, 300);
    // No expiry is known here and elle keeps its default, so 2025-12-01 is measured against the
    // record's 2026-04-01 and is earlier. The registrar is also new, but an empty one before it
    // makes no change.
    YenilemeDurumu before = seen({}, {}, {});
    const YenilemeDurumu after = seen(u"Reg"_s, {}, {}, {}, u"2025-12-01"_s);
    EXPECT_EQ(watch::registry_changes(before, after, record),
              (std::vector<RegistryChange>{{u"expiry_earlier"_s, u"2026-04-01"_s, u"2025-12-01"_s}}));
    // Only the earlier state gets the flag; the answer stays as it was. The state before the
    // answer therefore decides whether the record's date may serve for comparison.
    before.elle = true;
    EXPECT_TRUE(watch::registry_changes(before, after, record).empty());
}

// A change's notice is no reminder of a record: bringing the reminders in line leaves it on screen.
TEST(RegistryChanges, NoticesHaveIdentifiersOfTheirOwnThatReconcilingLeavesBe) {
    // A set keeps equal identifiers once, so two rows sharing one would leave fewer than five
    // entries.
    std::set<std::int32_t> ids;
    for (const qint64 kimlik : {1LL, 2LL, 243'647LL, 243'648LL, 10'000'000LL}) {
        const std::int32_t id = watch::notice_id(kimlik);
        EXPECT_TRUE(reminders::is_change_notice(id)) << kimlik;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 5u) << "rows one after another, and far apart, get their own";
    // Tries the first and the last second of the day with four slots for two records, 2 × 2 × 4 =
    // 16 identifiers. The optional from kimlik is dereferenced unchecked, so these inputs must be
    // ones it can number.
    for (const int record : {1, 2147})
        for (const QTime time : {QTime(0, 0), QTime(23, 59, 59)})
            for (int slot = 1; slot <= 4; ++slot)
                EXPECT_FALSE(reminders::is_change_notice(*reminders::kimlik(record, time, slot)));

    // Two held notifications that no reminder accounts for. They differ in the kind of identifier,
    // and only the one outside the notices' range may end up in the cancel list.
    const std::vector<platform::HeldNotification> held = {
        {watch::notice_id(7), QDate(2025, 3, 14), QTime(14, 30), u"a.com: registry change"_s, u"x"_s, true},
        {4242, QDate(2025, 3, 20), QTime(10, 0), u"orphan"_s, u"y"_s, false}};
    const reminders::Reconciliation plan =
        reminders::uzlastirma_plani({}, held, QDateTime(QDate(2025, 3, 14), QTime(15, 0)), {}, {});
    EXPECT_EQ(plan.cancel, std::vector<std::int32_t>{4242});
}

} // namespace
