#include "desktop/reminder_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

StoredReminder reminder(std::int32_t id, const QString& key, const QString& title = u"example.com"_s) {
    return {id, key, title, u"expires in 3 days"_s, u"channel_id"_s, false};
}

class Store : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(Store, KeepsRemindersAndChannelsAcrossReopening) {
    {
        ReminderStore store(dir.path());
        store.put(reminder(-5, u"2025-04-02T10:00:00"_s, u"ağ-ünlü.com — Истекает"_s));
        store.put({120100, u"2025-04-01T10:00:00"_s, u"hosting"_s, u"body"_s, u"channel_id"_s, true});
        platform::NotificationChannel channel;
        channel.id = u"channel_id"_s;
        channel.importance = platform::NotificationChannel::Importance::High;
        store.put_channel(channel);
    }
    ReminderStore store(dir.path());
    const auto found = store.find(-5);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->reminder.title, u"ağ-ünlü.com — Истекает"_s);
    EXPECT_EQ(found->reminder.fire_key, u"2025-04-02T10:00:00"_s);
    EXPECT_FALSE(found->shown);
    EXPECT_TRUE(store.find(120100)->reminder.resident);
    EXPECT_EQ(store.next_key(), u"2025-04-01T10:00:00"_s);
    EXPECT_EQ(store.channel(u"channel_id"_s)->importance, platform::NotificationChannel::Importance::High);
    EXPECT_FALSE(store.channel(u"other"_s));

    const auto due = store.due(u"2025-04-02T10:00:00"_s);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].id, 120100); // earliest first
    EXPECT_TRUE(store.due(u"2025-04-01T09:59:59"_s).empty());
}

// Two connections stand for the window and a timer's --deliver-due on the same file.
TEST_F(Store, OnlyOneClaimWinsAndAShownReminderIsClosedWhenReplacedOrRemoved) {
    ReminderStore window(dir.path());
    ReminderStore timer(dir.path());
    window.put(reminder(7, u"2025-04-01T10:00:00"_s));
    EXPECT_TRUE(timer.claim(7));
    EXPECT_FALSE(window.claim(7));
    EXPECT_TRUE(window.due(u"2025-05-01T00:00:00"_s).empty());
    EXPECT_TRUE(timer.record_shown(7, 0xfffffff0u)); // above the signed range: kept bit for bit
    EXPECT_FALSE(window.next_key());

    EXPECT_EQ(window.put(reminder(7, u"2025-04-08T10:00:00"_s)), 0xfffffff0u);
    EXPECT_FALSE(window.find(7)->shown); // pending again, with the new time
    EXPECT_EQ(window.remove(7), 0u);     // a pending one has nothing on screen
    EXPECT_FALSE(window.find(7));
    EXPECT_FALSE(timer.record_shown(7, 1)); // removed while being shown

    window.put(reminder(8, u"2025-04-01T10:00:00"_s));
    ASSERT_TRUE(window.claim(8));
    window.release(8); // the service could not show it
    EXPECT_EQ(timer.due(u"2025-04-01T10:00:00"_s).size(), 1u);
    ASSERT_TRUE(timer.claim(8));
    timer.record_shown(8, 42);
    window.forget_desktop_id(42); // the desktop closed it itself
    EXPECT_EQ(window.remove(8), 0u);
}

TEST_F(Store, AFolderThatCannotHoldTheFileIsAnError) {
    EXPECT_ANY_THROW(ReminderStore(dir.filePath(u"missing/folder"_s)));
}

} // namespace
