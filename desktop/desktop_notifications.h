#pragma once

#include "desktop/desktop_notifier.h"
#include "desktop/reminder_store.h"
#include "desktop/reminder_store_check.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/notifications.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// The desktop's local notification scheduler: reminders are kept in the data folder's reminder store
// and shown through the desktop's notification service once the local wall clock reaches their time
// (reminder_time.h). Each is shown at most once: it is marked shown in the store before the service is
// asked, so neither a crash nor a second process (the window and a timer's --deliver-due) shows it
// twice; when the service cannot be reached it is marked pending again and kept for a later try.
class DesktopNotifications : public platform::Notifications {
public:
    // A coarse look at the store, whatever the next time, so that a suspend, a clock change or a
    // reminder written by another process is noticed within a minute.
    static constexpr int kRecheckMs = 60'000;
    // After the service failed, the next try waits this long instead of retrying at once.
    static constexpr int kRetryAfterFailureMs = 5 * 60'000;

    DesktopNotifications(const QString& data_folder, platform::Clock& clock, platform::Log& log,
                         QDBusConnection bus = QDBusConnection::sessionBus());

    void register_channel(const platform::NotificationChannel& channel) override;
    // A reminder whose time has already come is shown at once (on the next turn of the event loop
    // once `start` has run, or by the next `deliver_due`).
    bool schedule(const platform::Notification& notification) override;
    bool cancel(std::int32_t id) override;
    bool change(const std::vector<platform::Notification>& schedule,
                const std::vector<std::int32_t>& cancel) override;
    std::optional<std::vector<platform::HeldNotification>> held() override;
    std::optional<std::vector<platform::HeldNotification>>
    held_of(const std::vector<std::int32_t>& ids) override;
    std::optional<std::vector<std::int32_t>> held_ids() override;
    std::optional<platform::LostReminders> take_lost_reminders() override {
        return std::exchange(lost_, std::nullopt);
    }

    // A line added to each reminder shown, asked once a delivery (what the other channels could not send).
    void set_footnote(std::function<QString()> footnote) { footnote_ = std::move(footnote); }

    // Runs the timer from now on: the reminders already due are shown on the next turn of the event
    // loop, each later one at its time.
    void start();

    // What a reminder says on screen, worded when it is shown rather than when it was scheduled, so
    // that it speaks the language in use then. `wording` is given the identifiers due and answers for
    // those it can word; any other is shown as it was stored.
    struct Words {
        QString title;
        QString text;
    };
    using Wording =
        std::function<std::unordered_map<std::int32_t, Words>(const std::vector<std::int32_t>& ids)>;
    void word_when_shown(Wording wording) { wording_ = std::move(wording); }
    // Each notification shown from now on can be clicked to open the app: `opened` is told the
    // reminder's identifier (of one this process or a --deliver-due run showed, while it is on screen).
    // `caption()` names the action when a reminder is shown, for a desktop that shows it as a button.
    void open_when_clicked(std::function<QString()> caption, std::function<void(std::int32_t id)> opened);

    struct Delivery {
        int shown = 0;
        int kept = 0; // due, but the service could not show them
    };
    // Shows every due reminder that has not been shown.
    Delivery deliver_due();
    // When the next pending reminder is due; none when nothing is pending.
    std::optional<QDateTime> next_due();
    // Milliseconds until the timer looks again; none while it is not running.
    std::optional<int> timer_interval() const;

private:
    void rearm();
    void close_on_screen(const std::vector<std::uint32_t>& desktop_ids);

    platform::Clock& clock_;
    platform::Log& log_;
    std::unique_ptr<ReminderStore> store_; // none when the file could not be opened
    std::optional<platform::LostReminders> lost_;
    DesktopNotifier notifier_;
    QTimer timer_;
    bool started_ = false;
    bool failing_ = false; // the last delivery found no service
    std::function<QString()> footnote_;
    Wording wording_;
    std::function<QString()> open_caption_;
};
