#include "channel_folder.h"
#include "channels/delivery_ledger.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
