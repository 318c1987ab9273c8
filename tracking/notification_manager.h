#pragma once

#include "platform/notifications.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The one way the app talks to the device's notification scheduler: one channel, registered at
// start-up, and reminders scheduled and cancelled by their identifiers. Part of a screen build, next
// to the controller.
class NotificationManager {
public:
    explicit NotificationManager(platform::Notifications& device) : device_(device) {}

    static platform::NotificationChannel channel();

    // Registers the channel; running it again registers the same values.
    void start_up();
    // Schedules a reminder on the channel; it disappears when the user taps it. A time already past
    // is the scheduler's business (the desktop one shows it at once).
    void SendNotification(std::int32_t notificationID, const QDateTime& time, const QString& title,
                          const QString& text);
    // Cancels the reminder with this identifier, pending or shown.
    void Cancel(std::int32_t id);

    // Many reminders at once, all or nothing, on the channel; false when the device kept none.
    bool change(std::vector<platform::Notification> schedule, const std::vector<std::int32_t>& cancel);
    // What the device holds; nothing when it cannot tell.
    std::optional<std::vector<platform::HeldNotification>> held() { return device_.held(); }
    std::optional<std::vector<platform::HeldNotification>> held_of(const std::vector<std::int32_t>& ids) {
        return device_.held_of(ids);
    }
    std::optional<std::vector<std::int32_t>> held_ids() { return device_.held_ids(); }
    // Once, the device's store that was found damaged or emptied at start and begun anew.
    std::optional<platform::LostReminders> take_lost_reminders() { return device_.take_lost_reminders(); }
    // Whether a schedule or cancel failed since the last call, so that the reminders are then
    // brought back in line with the records.
    bool take_failure() { return std::exchange(failed_, false); }

    // The last notification built.
    const platform::Notification& notification() const { return notification_; }

private:
    platform::Notifications& device_;
    platform::Notification notification_;
    bool failed_ = false;
};
