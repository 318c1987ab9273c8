#pragma once

#include "platform/notifications.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
class Statement;

// One scheduled reminder as kept on disk. `fire_key` is the local wall-clock key of reminder_time.h.
struct StoredReminder {
    std::int32_t id = 0;
    QString fire_key;
    QString title;
    QString text;
    QString channel;
    bool resident = false; // stays on screen when clicked
};

// The reminders of this user, in "reminders.db" in the data folder, apart from manager.db so that a
// provisioning or restore of the records never touches them. Each change is one SQLite transaction:
// a crash leaves the reminder as it was before or as it is after, never half of it. Several processes
// (the window and a timer's --deliver-due) may use the file at once; `claim` decides which one shows
// a reminder. Every operation throws DbError when SQLite fails.
class ReminderStore {
public:
    static constexpr const char* kFileName = "reminders.db";

    explicit ReminderStore(const QString& folder);
    ~ReminderStore();
    ReminderStore(const ReminderStore&) = delete;
    ReminderStore& operator=(const ReminderStore&) = delete;

    // Stores the reminder as pending, replacing any with its identifier. Answers the desktop's
    // identifier of the replaced one when that had been shown (0 otherwise), so that it can be closed.
    std::uint32_t put(const StoredReminder& reminder);
    // Removes the reminder; answers as `put`.
    std::uint32_t remove(std::int32_t id);
    // Stores and removes many in one transaction (all or none). Answers the desktop's identifiers of
    // the shown ones replaced or removed.
    std::vector<std::uint32_t> change(const std::vector<StoredReminder>& put,
                                      const std::vector<std::int32_t>& remove);

    // The pending reminders whose key is at most `now_key`, earliest first.
    std::vector<StoredReminder> due(const QString& now_key);
    // The earliest key of a pending reminder.
    std::optional<QString> next_key();
    // Marks a pending reminder shown; false when it is gone or another process took it first.
    bool claim(std::int32_t id);
    // Keeps the desktop's identifier of a claimed reminder; false when it was removed meanwhile.
    bool record_shown(std::int32_t id, std::uint32_t desktop_id);
    // Makes a claimed reminder pending again, after the desktop could not show it.
    void release(std::int32_t id);
    // The desktop closed this notification itself: nothing is left to close on cancel.
    void forget_desktop_id(std::uint32_t desktop_id);

    void put_channel(const platform::NotificationChannel& channel);
    std::optional<platform::NotificationChannel> channel(const QString& id);

    // What is stored under `id`, and whether it was shown; for a look from outside.
    struct Entry {
        StoredReminder reminder;
        bool shown = false;
        std::uint32_t desktop_id = 0;
    };
    std::optional<Entry> find(std::int32_t id);
    // Every reminder kept, pending or shown.
    std::vector<Entry> all();
    // Those of these identifiers that are kept, read in one transaction.
    std::vector<Entry> some(std::vector<std::int32_t> ids);
    // The identifiers of every reminder kept, in rising order.
    std::vector<std::int32_t> ids();

private:
    void execute(const char* sql);
    std::uint32_t shown_desktop_id(std::int32_t id);
    void insert(const StoredReminder& reminder);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> insert_, delete_, select_one_, due_, next_, claim_, shown_, release_, forget_,
        put_channel_, channel_, all_, ids_, range_;
};
