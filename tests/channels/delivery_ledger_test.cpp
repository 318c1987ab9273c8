#include "channel_folder.h"
#include "channels/delivery_ledger.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace channels;

namespace {

const QDateTime kMorning(QDate(2026, 3, 17), QTime(10, 0));

class Ledger : public ::testing::Test {
protected:
    void SetUp() override {
        folder.add_reminder(1, kMorning, u"a.com: expiry reminder"_s, u"3 days"_s);
        folder.add_reminder(2, kMorning.addDays(1), u"b.com: expiry reminder"_s, u"7 days"_s);
        ledger = DeliveryLedger::open(folder.path());
        ASSERT_TRUE(ledger);
        ledger->follow(Channel::Mail, true, kMorning);
    }
    ChannelFolder folder;
    std::unique_ptr<DeliveryLedger> ledger;
};

TEST(DeliveryLedgerFile, IsNeverMadeBeforeTheRemindersStore) {
    QTemporaryDir dir;
    EXPECT_FALSE(DeliveryLedger::open(dir.path()));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"reminders.db"_s)));
}

TEST_F(Ledger, OnlyWhatIsDueAndEachSendIsClaimedOnce) {
    const std::vector<DueReminder> due = ledger->due(Channel::Mail, kMorning.addSecs(60));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, 1);
    const std::unique_ptr<DeliveryLedger> other = DeliveryLedger::open(folder.path()); // another process
    EXPECT_TRUE(ledger->claim(Channel::Mail, due[0], kMorning));
    EXPECT_FALSE(other->claim(Channel::Mail, due[0], kMorning));
    EXPECT_TRUE(other->due(Channel::Mail, kMorning.addSecs(60)).empty()) << "being sent";
    // A crash now: the send is neither confirmed nor failed, and nobody takes it again.
    EXPECT_TRUE(other->due(Channel::Mail, kMorning.addDays(1).addSecs(-1)).empty());
    // The other channel keeps its own record.
    other->follow(Channel::Hook, true, kMorning);
    EXPECT_EQ(other->due(Channel::Hook, kMorning.addSecs(60)).size(), 1u);
}

TEST_F(Ledger, AFailedSendWaitsForItsBackoffThenIsTriedAgain) {
    const DueReminder r = ledger->due(Channel::Mail, kMorning)[0];
    ASSERT_TRUE(ledger->claim(Channel::Mail, r, kMorning));
    ledger->failed(Channel::Mail, r, kMorning, u"refused"_s);
    EXPECT_TRUE(ledger->due(Channel::Mail, kMorning.addSecs(59)).empty());
    ASSERT_EQ(ledger->due(Channel::Mail, kMorning.addSecs(60)).size(), 1u);
    ASSERT_TRUE(ledger->claim(Channel::Mail, r, kMorning.addSecs(60)));
    ledger->failed(Channel::Mail, r, kMorning.addSecs(60), u"refused"_s);
    EXPECT_TRUE(ledger->due(Channel::Mail, kMorning.addSecs(60 + 119)).empty()) << "the second wait is 2 min";
    const QDateTime third = kMorning.addSecs(180);
    ASSERT_TRUE(ledger->claim(Channel::Mail, r, third));
    ledger->confirm(Channel::Mail, r);
    EXPECT_TRUE(ledger->due(Channel::Mail, third.addDays(30)).size() == 1u) << "only tomorrow's is left";
}

TEST_F(Ledger, ARemindersNotSentForADayAreCountedWhileTheirReminderIsHeld) {
    const DueReminder r = ledger->due(Channel::Mail, kMorning)[0];
    ASSERT_TRUE(ledger->claim(Channel::Mail, r, kMorning));
    ledger->failed(Channel::Mail, r, kMorning, u"timeout"_s);
    EXPECT_TRUE(ledger->late(kMorning.addSecs(23 * 3600)).empty());
    const auto late = ledger->late(kMorning.addDays(1));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].channel, Channel::Mail);
    EXPECT_EQ(late[0].count, 1);
    // The record was deleted: its reminder went, and nobody misses its message.
    ReminderStore(folder.path()).remove(1);
    EXPECT_TRUE(ledger->late(kMorning.addDays(1)).empty());
}

TEST_F(Ledger, AReminderMovedToAnotherTimeIsAnotherSend) {
    const DueReminder r = ledger->due(Channel::Mail, kMorning)[0];
    ASSERT_TRUE(ledger->claim(Channel::Mail, r, kMorning));
    ledger->confirm(Channel::Mail, r);
    folder.add_reminder(1, kMorning.addSecs(3600), u"a.com: expiry reminder"_s, u"3 days"_s);
    EXPECT_EQ(ledger->due(Channel::Mail, kMorning.addSecs(3600)).size(), 1u);
}

TEST_F(Ledger, AChannelSwitchedOnLaterSendsNothingFromBeforeThatDay) {
    ledger->follow(Channel::Hook, true, kMorning.addDays(1));
    const auto due = ledger->due(Channel::Hook, kMorning.addDays(2));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, 2);
    // Off and on again starts afresh; on while on keeps the first start.
    ledger->follow(Channel::Mail, true, kMorning.addDays(5));
    EXPECT_EQ(ledger->due(Channel::Mail, kMorning.addDays(5)).size(), 2u);
    ledger->follow(Channel::Mail, false, kMorning.addDays(5));
    ledger->follow(Channel::Mail, true, kMorning.addDays(5));
    EXPECT_TRUE(ledger->due(Channel::Mail, kMorning.addDays(5)).empty());
}

// A refusal for good stands while the settings that met it stay the same; other settings (or a new
// secret: no mark) send it again, once, through the same claim.
TEST_F(Ledger, ARefusedSendWaitsForOtherSettingsThenIsClaimedOnceAgain) {
    const DueReminder r = ledger->due(Channel::Mail, kMorning)[0];
    ASSERT_TRUE(ledger->claim(Channel::Mail, r, kMorning));
    ledger->refused(Channel::Mail, r, u"mark-a"_s, u"550 no such mailbox"_s);
    ledger->lift_refusals(Channel::Mail, u"mark-a"_s);
    EXPECT_TRUE(ledger->due(Channel::Mail, kMorning.addDays(30)).size() == 1u) << "only tomorrow's";
    EXPECT_EQ(ledger->refusal(Channel::Mail, u"mark-a"_s), u"550 no such mailbox"_s);
    EXPECT_FALSE(ledger->refusal(Channel::Mail, u"mark-b"_s));
    EXPECT_FALSE(ledger->refusal(Channel::Hook, u"mark-a"_s)) << "the other channel keeps its own record";
    // Still not sent: it counts among the late ones.
    ASSERT_EQ(ledger->late(kMorning.addDays(1)).size(), 1u);

    ledger->lift_refusals(Channel::Mail, u"mark-b"_s);
    EXPECT_FALSE(ledger->refusal(Channel::Mail, u"mark-a"_s));
    const auto again = ledger->due(Channel::Mail, kMorning.addSecs(1));
    ASSERT_EQ(again.size(), 1u) << "at once, with no wait left from before";
    const std::unique_ptr<DeliveryLedger> other = DeliveryLedger::open(folder.path());
    EXPECT_TRUE(ledger->claim(Channel::Mail, again[0], kMorning.addSecs(1)));
    EXPECT_FALSE(other->claim(Channel::Mail, again[0], kMorning.addSecs(1)));
    ledger->refused(Channel::Mail, r, u"mark-b"_s, u"550 still no"_s);
    ledger->lift_refusals(Channel::Mail);
    EXPECT_EQ(ledger->due(Channel::Mail, kMorning.addSecs(2)).size(), 1u) << "a new secret lifts it too";
    // The record was deleted: nothing is said to be refused.
    ASSERT_TRUE(ledger->claim(Channel::Mail, r, kMorning.addSecs(2)));
    ledger->refused(Channel::Mail, r, u"mark-b"_s, u"550 still no"_s);
    ReminderStore(folder.path()).remove(1);
    EXPECT_FALSE(ledger->refusal(Channel::Mail, u"mark-b"_s));
}

// A ledger made before refusals were kept gains their column and keeps what it recorded.
TEST(DeliveryLedgerFile, AnOlderLedgerKeepsItsRecordsAndLearnsRefusals) {
    ChannelFolder folder;
    folder.add_reminder(1, kMorning, u"a.com: expiry reminder"_s, u"3 days"_s);
    folder.add_reminder(2, kMorning.addSecs(60), u"b.com: expiry reminder"_s, u"3 days"_s);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.path() + u"/reminders.db"_s).constData(), &db),
              SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE deliveries(reminder_id INTEGER NOT NULL, fire_local TEXT NOT NULL,"
                     " channel TEXT NOT NULL, state INTEGER NOT NULL, tries INTEGER NOT NULL,"
                     " first_try TEXT NOT NULL, next_try TEXT NOT NULL, last_error TEXT NOT NULL DEFAULT '',"
                     " PRIMARY KEY(reminder_id, fire_local, channel));"
                     "CREATE TABLE channel_starts(channel TEXT PRIMARY KEY, since TEXT NOT NULL,"
                     " digest_day TEXT NOT NULL DEFAULT '');"
                     "INSERT INTO channel_starts VALUES('mail', '2026-03-17T00:00:00', '');"
                     "INSERT INTO deliveries VALUES(1, '2026-03-17T10:00:00', 'mail', 2, 1,"
                     " '2026-03-17T09:00:00Z', '2026-03-17T09:00:00Z', '');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const auto first = DeliveryLedger::open(folder.path());
    const auto second = DeliveryLedger::open(folder.path());
    ASSERT_TRUE(first && second);
    const auto due = second->due(Channel::Mail, kMorning.addSecs(60));
    ASSERT_EQ(due.size(), 1u) << "the one sent before stays sent";
    EXPECT_EQ(due[0].id, 2);
    ASSERT_TRUE(first->claim(Channel::Mail, due[0], kMorning));
    first->refused(Channel::Mail, due[0], u"m"_s, u"550 no"_s);
    EXPECT_EQ(second->refusal(Channel::Mail, u"m"_s), u"550 no"_s);
}

} // namespace
