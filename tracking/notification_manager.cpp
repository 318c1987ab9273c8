/*
 * Hands reminders to the device's scheduler under one channel identifier, the same one that
 * start_up registers. The single schedule and cancel calls return nothing: a refusal is kept in
 * failed_ until take_failure reads and clears it. A batch through change returns its outcome
 * directly and leaves failed_ alone.
 */
#include "tracking/notification_manager.h"

using namespace Qt::StringLiterals;

namespace {

const QString kChannelId = u"channel_id"_s;

} // namespace

platform::NotificationChannel NotificationManager::channel() {
    platform::NotificationChannel c;
    c.id = kChannelId;
    c.name = u"KestrovaChannel"_s;
    c.description = u"Generic notifications"_s;
    c.importance = platform::NotificationChannel::Importance::High;
    c.bypass_do_not_disturb = false;
    c.badge = false;
    c.lights = false;
    c.vibration = false;
    c.lock_screen = platform::NotificationChannel::LockScreen::Private;
    return c;
}

void NotificationManager::start_up() {
    device_.register_channel(channel());
}

void NotificationManager::SendNotification(std::int32_t notificationID, const QDateTime& time,
                                           const QString& title, const QString& text) {
    // A fresh value keeps fields of the previous reminder from carrying over into this one.
    notification_ = platform::Notification{};
    notification_.id = notificationID;
    notification_.fire_time = time;
    notification_.title = title;
    notification_.text = text;
    notification_.channel = kChannelId;
    notification_.dismissed_when_clicked = true;
    if (!device_.schedule(notification_))
        failed_ = true;
}

void NotificationManager::Cancel(std::int32_t id) {
    if (!device_.cancel(id))
        failed_ = true;
}

bool NotificationManager::change(std::vector<platform::Notification> schedule,
                                 const std::vector<std::int32_t>& cancel) {
    // The list is a by-value parameter, so setting channel and tap behaviour here does not alter
    // the caller's own list.
    for (platform::Notification& n : schedule) {
        n.channel = kChannelId;
        n.dismissed_when_clicked = true;
    }
    return device_.change(schedule, cancel);
}
