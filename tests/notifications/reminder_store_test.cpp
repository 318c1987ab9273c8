#include "desktop/reminder_store.h"
#include "desktop/reminder_store_check.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

// Every start puts the app's channel: as it was, it writes nothing (no commit another connection sees,
// so no disk sync); changed, it is stored.
TEST_F(Store, AChannelPutAsItWasWritesNothing) {
    platform::NotificationChannel channel;
    channel.id = u"channel_id"_s;
    channel.importance = platform::NotificationChannel::Importance::High;
    ReminderStore store(dir.path());
    store.put_channel(channel);

    sqlite3* watcher = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + u"/reminders.db"_s).toUtf8().constData(), &watcher), SQLITE_OK);
    const auto data_version = [watcher] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &s, nullptr);
        sqlite3_step(s);
        const int version = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return version;
    };
    const int before = data_version();
    store.put_channel(channel);
    EXPECT_EQ(data_version(), before) << "the same channel again";

    channel.importance = platform::NotificationChannel::Importance::Default;
    channel.bypass_do_not_disturb = true;
    store.put_channel(channel);
    EXPECT_NE(data_version(), before);
    EXPECT_EQ(store.channel(u"channel_id"_s)->importance, platform::NotificationChannel::Importance::Default);
    EXPECT_TRUE(store.channel(u"channel_id"_s)->bypass_do_not_disturb);
    sqlite3_close(watcher);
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

// A store that cannot be used is moved aside before the store is opened, never overwritten: it begins
// anew and its reminders are rebuilt from the records. A sound store is opened as it is.
TEST_F(Store, ADamagedOrEmptiedStoreIsSetAsideAndBegunAnew) {
    const QString path = dir.filePath(QString::fromLatin1(ReminderStore::kFileName));
    auto write = [&path](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    auto read = [](const QString& file_path) {
        QFile file(file_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    EXPECT_FALSE(set_aside_if_unusable(dir.path())) << "no store yet";
    {
        ReminderStore store(dir.path());
        store.put(reminder(7, u"2025-04-02T10:00:00"_s));
    }
    EXPECT_FALSE(set_aside_if_unusable(dir.path())) << "a sound store";
    EXPECT_TRUE(ReminderStore(dir.path()).find(7));

    QByteArray sound = read(path);
    QByteArray torn = sound;
    torn.replace(100, 3900, QByteArray(3900, '\xA5')); // the schema page, past the header
    const struct {
        const char* what;
        QByteArray bytes;
        QString kept_as;
    } cases[] = {
        {"no bytes at all", QByteArray(), QString()},
        {"not a database", QByteArray(8192, 'x'), u"reminders.db.damaged"_s},
        {"a damaged page", torn, u"reminders.db.damaged-2"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes);
        const std::optional<platform::LostReminders> lost = set_aside_if_unusable(dir.path());
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->kept_as, c.kept_as);
        if (!c.kept_as.isEmpty()) {
            EXPECT_EQ(read(dir.filePath(c.kept_as)), c.bytes) << "kept as it was";
        }
        EXPECT_FALSE(QFile::exists(path));
        ReminderStore fresh(dir.path());
        EXPECT_FALSE(fresh.find(7)) << "begun anew, for the records to fill";
    }
    EXPECT_EQ(read(dir.filePath(u"reminders.db.damaged"_s)), QByteArray(8192, 'x')) << "never overwritten";
}

// A store another process holds so that nobody else may read it is not judged damaged: it is left
// where it is, with what it holds.
TEST_F(Store, AStoreHeldByAnotherIsNotSetAside) {
    {
        ReminderStore store(dir.path());
        store.put(reminder(7, u"2025-04-02T10:00:00"_s));
    }
    const QByteArray path = dir.filePath(QString::fromLatin1(ReminderStore::kFileName)).toUtf8();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM reminders "
                           "WHERE id = -1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(set_aside_if_unusable(dir.path()));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"reminders.db.damaged"_s)));
    EXPECT_TRUE(ReminderStore(dir.path()).find(7));
}

} // namespace
