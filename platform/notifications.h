#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A channel that notifications are posted on, with how insistently they are shown.
struct NotificationChannel {
    enum class Importance { None, Low, Default, High };
    enum class LockScreen { Public, Private, Secret };

    QString id;
    QString name;
    QString description;
    Importance importance = Importance::Default;
    bool bypass_do_not_disturb = false;
    bool badge = false;
    bool lights = false;
    bool vibration = false;
    LockScreen lock_screen = LockScreen::Private;
};

// One local notification: shown at `fire_time` (local time) on its channel.
struct Notification {
    std::int32_t id = 0;
    QDateTime fire_time;
    QString title;
    QString text;
    QString channel;
    bool dismissed_when_clicked = true;
};

// What the scheduler holds under an identifier: the local date and time it fires at, what it says,
// whether it was shown.
struct HeldNotification {
    std::int32_t id = 0;
    QDate day;
    QTime time;
    QString title;
    QString text;
    bool shown = false;
};

// A scheduler whose store was found damaged or emptied at start and was begun anew: the reminders it
// held are gone until they are rebuilt from the records.
struct LostReminders {
    QString kept_as; // where the damaged store is kept; empty when there was nothing to keep
};

// The device's local notification scheduler. Schedules survive the app; the identifiers are the
// caller's. A write answers false when the scheduler could not keep it (and has logged why), so that
// the caller can bring the reminders back in line with the records later.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void register_channel(const NotificationChannel& channel) = 0;
    // Schedules `notification`, replacing any with the same identifier.
    virtual bool schedule(const Notification& notification) = 0;
    // Cancels the notification with this identifier, whether still pending or already shown.
    virtual bool cancel(std::int32_t id) = 0;
    // Schedules and cancels many at once, all or nothing.
    virtual bool change(const std::vector<Notification>& schedule,
                        const std::vector<std::int32_t>& cancel) = 0;
    // Everything held, pending or shown; nothing when the scheduler cannot tell.
    virtual std::optional<std::vector<HeldNotification>> held() = 0;
    // What is held under these identifiers (those held, in no set order), and the identifiers of
    // everything held, in rising order: for a look over many reminders a few at a time. A scheduler
    // that can look up its reminders one by one answers these without reading them all.
    virtual std::optional<std::vector<HeldNotification>> held_of(const std::vector<std::int32_t>& ids);
    virtual std::optional<std::vector<std::int32_t>> held_ids();
    // Once, the store this scheduler found unusable at start; nothing when it was sound.
    virtual std::optional<LostReminders> take_lost_reminders() { return std::nullopt; }
};

} // namespace platform
