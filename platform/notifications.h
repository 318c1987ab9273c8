#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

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

// The device's local notification scheduler. Schedules survive the app; the identifiers are the
// caller's. Nothing is reported back: a failure is the scheduler's to log.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void register_channel(const NotificationChannel& channel) = 0;
    // Schedules `notification`, replacing any with the same identifier.
    virtual void schedule(const Notification& notification) = 0;
    // Cancels the notification with this identifier, whether still pending or already shown.
    virtual void cancel(std::int32_t id) = 0;
};

} // namespace platform
