/*
 * Keeps reminders in a store under the data folder and shows the due ones through the desktop's
 * notification service, driven by a single-shot timer. Scheduling, cancelling and batch changes
 * write the store first, then close on screen what the write replaced or removed, then call
 * rearm() to choose the next wake-up. When the timer fires, deliver_due() claims, shows and
 * records the due reminders; the identifier the service gave is kept with the reminder, so that a
 * click or a later cancel can be matched to it. The store is null when it could not be opened, so
 * it is tested before use, and its exceptions are logged here instead of reaching callers.
 */
#include "desktop/desktop_notifications.h"

#include "desktop/reminder_time.h"

#include <QDir>
#include <QLockFile>
#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

QString what(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// The bypass flag is tested before the importance, so a channel with Low importance that may
// bypass do-not-disturb still comes out Critical.
DesktopNotifier::Urgency urgency_of(const std::optional<platform::NotificationChannel>& channel) {
    using Importance = platform::NotificationChannel::Importance;
    // A reminder whose channel is not in the store is still shown, with Normal urgency.
    if (!channel)
        return DesktopNotifier::Urgency::Normal;
    // Only a channel that may break through do-not-disturb is critical: desktops keep critical
    // notifications on screen and show them in do-not-disturb.
    if (channel->bypass_do_not_disturb)
        return DesktopNotifier::Urgency::Critical;
    return channel->importance == Importance::None || channel->importance == Importance::Low
               ? DesktopNotifier::Urgency::Low
               : DesktopNotifier::Urgency::Normal;
}

} // namespace

// A store that cannot be opened leaves store_ null and the object usable: scheduling then answers
// false. The timer is only wired up here; nothing is armed until start() is called.
DesktopNotifications::DesktopNotifications(const QString& data_folder, platform::Clock& clock,
                                           platform::Log& log, QDBusConnection bus)
    : clock_(clock), log_(log), notifier_(std::move(bus)) {
    try {
        // The window and timer runs may start together: one must not judge the store while another is
        // making it, nor both move it aside.
        QLockFile opening(QDir(data_folder).filePath(u"reminders.db.lock"_s));
        opening.setStaleLockTime(0); // held for a moment only; a dead holder's lock is taken over
        // Waits ten seconds at most. Without the lock the check is skipped, but the store is
        // opened all the same.
        if (opening.tryLock(10'000))
            lost_ = set_aside_if_unusable(data_folder);
        else
            log_.error(u"reminders.db was not checked: another start kept it busy"_s);
        // The lock object lives until the end of the try block, so the store is also opened, and
        // made if need be, while other starts are held off.
        store_ = std::make_unique<ReminderStore>(data_folder);
    } catch (const std::exception& e) {
        log_.error(u"Reminders cannot be kept: "_s + what(e));
    }
    // Single shot, because the delay differs each time: every timeout delivers and then rearms
    // with a freshly chosen delay.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        deliver_due();
        rearm();
    });
    // A closed notification's identifier no longer names anything on screen, so the store is told
    // to drop it.
    notifier_.on_closed([this](std::uint32_t desktop_id) {
        if (!store_)
            return;
        try {
            store_->forget_desktop_id(desktop_id);
        } catch (const std::exception& e) {
            log_.error(what(e));
        }
    });
}

void DesktopNotifications::open_when_clicked(std::function<QString()> caption,
                                             std::function<void(std::int32_t id)> opened) {
    open_caption_ = std::move(caption);
    // The service reports a click by its own identifier, so the entries are searched for the shown
    // one that holds it. A click that matches none is ignored.
    notifier_.on_opened([this, opened = std::move(opened)](std::uint32_t desktop_id) {
        if (!store_)
            return;
        try {
            for (const ReminderStore::Entry& held : store_->all())
                if (held.shown && held.desktop_id == desktop_id) {
                    opened(held.reminder.id);
                    return;
                }
        } catch (const std::exception& e) {
            log_.error(what(e));
        }
    });
}

// Without a store the channel is dropped silently; its reminders could not be kept either.
void DesktopNotifications::register_channel(const platform::NotificationChannel& channel) {
    if (!store_)
        return;
    try {
        store_->put_channel(channel); // kept for --deliver-due, which runs without the app
    } catch (const std::exception& e) {
        log_.error(u"Channel "_s + channel.id + u" not kept: "_s + what(e));
    }
}

namespace {

// The local date and time a stored key names, read by hand: the keys are written in one fixed form,
// and a store of tens of thousands is read at every start (a local QDateTime per key asks the system
// for the time zone each time).
platform::HeldNotification held_from(const StoredReminder& r, bool shown) {
    platform::HeldNotification h{r.id, {}, {}, r.title, r.text, shown};
    const QStringView k(r.fire_key);
    // For example 2031-04-09T08:30:00 has 19 characters with '-' at index 4 and 'T' at index 10;
    // the slices at 0, 5, 8, 11, 14 and 17 give 2031, 4, 9, 8, 30 and 0.
    if (k.size() == 19 && k[4] == u'-' && k[10] == u'T') {
        h.day = QDate(k.mid(0, 4).toInt(), k.mid(5, 2).toInt(), k.mid(8, 2).toInt());
        h.time = QTime(k.mid(11, 2).toInt(), k.mid(14, 2).toInt(), k.mid(17, 2).toInt());
    }
    // A key of another shape, or one whose numbers make no real date or time, goes through the
    // slower conversion instead.
    if (!h.day.isValid() || !h.time.isValid()) {
        const QDateTime moment = reminder_time::first_moment(r.fire_key);
        h.day = moment.date();
        h.time = moment.time();
    }
    return h;
}

// The last field is inverted: a notification that a click does not dismiss is stored as resident.
StoredReminder stored(const platform::Notification& n, const QString& key) {
    return {n.id, key, n.title, n.text, n.channel, !n.dismissed_when_clicked};
}

} // namespace

// True means that the reminder is in the store, not that it has been shown. Failing to close the
// notification it replaces does not change the answer.
bool DesktopNotifications::schedule(const platform::Notification& notification) {
    const QString key = reminder_time::wall_key(notification.fire_time);
    if (key.isEmpty()) {
        log_.error(u"Reminder %1 not scheduled: no valid fire time"_s.arg(notification.id));
        return false;
    }
    if (!store_) {
        log_.error(u"Reminder %1 at %2 not kept: no reminder store"_s.arg(notification.id).arg(key));
        return false;
    }
    failing_ = false; // one try for a reminder that is due at once, even while the service was away
    bool kept = true;
    try {
        // The result is the desktop identifier of a notification this reminder replaces, or 0 when
        // there is none to close.
        const std::uint32_t replaced = store_->put(stored(notification, key));
        log_.info(u"Reminder %1 at %2"_s.arg(notification.id).arg(key));
        QString error;
        if (replaced != 0 && !notifier_.close(replaced, error))
            log_.info(u"Reminder %1: the one it replaces stays on screen: "_s.arg(notification.id) + error);
    } catch (const std::exception& e) {
        log_.error(u"Reminder %1 not scheduled: "_s.arg(notification.id) + what(e));
        kept = false;
    }
    // Rearming comes after the write, so that a reminder earlier than the one the timer was
    // waiting for shortens the delay.
    rearm();
    return kept;
}

// Unlike schedule(), this leaves failing_ as it is, so after a failed delivery the timer keeps to
// the long retry delay.
bool DesktopNotifications::cancel(std::int32_t id) {
    if (!store_)
        return false;
    bool done = true;
    try {
        const std::uint32_t shown = store_->remove(id);
        log_.info(u"Reminder %1 cancelled"_s.arg(id));
        QString error;
        if (shown != 0 && !notifier_.close(shown, error))
            log_.info(u"Reminder %1 cancelled but not closed: "_s.arg(id) + error);
    } catch (const std::exception& e) {
        log_.error(u"Reminder %1 not cancelled: "_s.arg(id) + what(e));
        done = false;
    }
    rearm();
    return done;
}

// Works in two passes: all fire times are turned into keys before the store is touched, so one
// invalid time refuses the whole batch, cancellations included, with nothing written.
bool DesktopNotifications::change(const std::vector<platform::Notification>& schedule,
                                  const std::vector<std::int32_t>& cancel) {
    if (!store_) {
        log_.error(u"%1 reminders not kept: no reminder store"_s.arg(schedule.size()));
        return false;
    }
    std::vector<StoredReminder> put;
    put.reserve(schedule.size());
    for (const platform::Notification& n : schedule) {
        const QString key = reminder_time::wall_key(n.fire_time);
        if (key.isEmpty()) {
            log_.error(u"Reminder %1 not scheduled: no valid fire time"_s.arg(n.id));
            return false;
        }
        put.push_back(stored(n, key));
    }
    failing_ = false;
    bool done = true;
    try {
        // The store answers with the desktop identifiers of the notifications that the change made
        // out of date.
        close_on_screen(store_->change(put, cancel));
        log_.info(u"%1 reminders scheduled, %2 cancelled"_s.arg(put.size()).arg(cancel.size()));
    } catch (const std::exception& e) {
        log_.error(u"%1 reminders not scheduled, %2 not cancelled: "_s.arg(put.size()).arg(cancel.size()) +
                   what(e));
        done = false;
    }
    rearm();
    return done;
}

// No value means that the store is missing or unreadable, while an empty list means that no
// reminders are held. Callers must keep the two apart, or a read failure would look like an empty
// store.
std::optional<std::vector<platform::HeldNotification>> DesktopNotifications::held() {
    if (!store_)
        return std::nullopt;
    try {
        std::vector<platform::HeldNotification> result;
        for (const ReminderStore::Entry& e : store_->all())
            result.push_back(held_from(e.reminder, e.shown));
        return result;
    } catch (const std::exception& e) {
        log_.error(u"The reminders kept cannot be read: "_s + what(e));
        return std::nullopt;
    }
}

std::optional<std::vector<platform::HeldNotification>>
DesktopNotifications::held_of(const std::vector<std::int32_t>& ids) {
    if (!store_)
        return std::nullopt;
    try {
        std::vector<platform::HeldNotification> result;
        for (const ReminderStore::Entry& e : store_->some(ids))
            result.push_back(held_from(e.reminder, e.shown));
        return result;
    } catch (const std::exception& e) {
        log_.error(u"The reminders kept cannot be read: "_s + what(e));
        return std::nullopt;
    }
}

std::optional<std::vector<std::int32_t>> DesktopNotifications::held_ids() {
    if (!store_)
        return std::nullopt;
    try {
        return store_->ids();
    } catch (const std::exception& e) {
        log_.error(u"The reminders kept cannot be read: "_s + what(e));
        return std::nullopt;
    }
}

// A notification that cannot be closed is only logged, and the loop goes on with the rest; the
// store has already been changed by then.
void DesktopNotifications::close_on_screen(const std::vector<std::uint32_t>& desktop_ids) {
    for (std::uint32_t desktop_id : desktop_ids) {
        QString error;
        if (!notifier_.close(desktop_id, error))
            log_.info(u"A replaced or cancelled reminder stays on screen: "_s + error);
    }
}

void DesktopNotifications::start() {
    // Must be set before the call below, since rearm() returns at once without it. Until then
    // reminders are stored but no timer runs.
    started_ = true;
    rearm();
}

// Works through the due reminders in the store's order and stops at the first one the service
// refuses. The timer calls it, and it can also be called without start().
DesktopNotifications::Delivery DesktopNotifications::deliver_due() {
    Delivery delivery;
    if (!store_)
        return delivery;
    try {
        // The present moment is put into the same wall-clock key form that schedule() stores, so
        // the store compares like with like.
        const std::vector<StoredReminder> due = store_->due(reminder_time::wall_key(clock_.now()));
        const QString footnote = !due.empty() && footnote_ ? footnote_() : QString();
        std::unordered_map<std::int32_t, Words> words;
        // The wording is asked for once with all due identifiers, not once per reminder, and not
        // at all when nothing is due.
        if (wording_ && !due.empty()) {
            std::vector<std::int32_t> ids;
            for (const StoredReminder& reminder : due)
                ids.push_back(reminder.id);
            words = wording_(ids);
        }
        for (std::size_t i = 0; i < due.size(); ++i) {
            const StoredReminder& reminder = due[i];
            const auto worded = words.find(reminder.id);
            const Words said = worded != words.end() ? worded->second : Words{reminder.title, reminder.text};
            // Marked shown first: a crash between this and the service's answer loses the reminder
            // rather than showing it twice, and another process that got here first keeps it.
            if (!store_->claim(reminder.id))
                continue;
            QString error;
            const std::optional<std::uint32_t> desktop_id =
                notifier_.show({said.title, footnote.isEmpty() ? said.text : said.text + u'\n' + footnote,
                                urgency_of(store_->channel(reminder.channel)), reminder.resident,
                                open_caption_ ? open_caption_() : QString()},
                               error);
            if (!desktop_id) {
                // Undoes the claim, so that the reminder counts as pending again for the next try.
                store_->release(reminder.id);
                // Counts this reminder and those after it: with five due and the third refused, i
                // is 2 and kept is 3.
                delivery.kept = static_cast<int>(due.size() - i);
                log_.error(u"Reminder %1 not shown, kept for later (%2 due): "_s.arg(reminder.id)
                               .arg(delivery.kept) +
                           error);
                break; // the others would fail alike
            }
            ++delivery.shown;
            if (!store_->record_shown(reminder.id, *desktop_id)) { // cancelled while it was being shown
                // The cancel found no desktop identifier to close, as it was not recorded yet, so
                // the notification is closed here.
                notifier_.close(*desktop_id, error);
            }
        }
    } catch (const std::exception& e) {
        log_.error(u"Reminders not delivered: "_s + what(e));
    }
    // Lets rearm() wait longer after a refusal, and clears the mark once a delivery leaves nothing
    // behind.
    failing_ = delivery.kept > 0;
    return delivery;
}

std::optional<QDateTime> DesktopNotifications::next_due() {
    if (!store_)
        return std::nullopt;
    try {
        const std::optional<QString> key = store_->next_key();
        if (key)
            return reminder_time::first_moment(*key);
    } catch (const std::exception& e) {
        log_.error(what(e));
    }
    return std::nullopt;
}

std::optional<int> DesktopNotifications::timer_interval() const {
    if (!timer_.isActive())
        return std::nullopt;
    return timer_.interval();
}

// Starting the timer again replaces the wait in progress, so this may be called after any change.
// A reminder due in 25 seconds gives 25000, one due in three hours is capped at 60000, and one
// already past gives 0.
void DesktopNotifications::rearm() {
    if (!started_)
        return;
    int delay = kRecheckMs;
    // Tested before the next due time, because a reminder kept after a failure is already due: its
    // delay would be 0 and the timer would call the unreachable service over and over.
    if (failing_) {
        delay = kRetryAfterFailureMs;
    } else if (const std::optional<QDateTime> next = next_due(); next && next->isValid()) {
        delay = static_cast<int>(std::clamp<qint64>(clock_.now().msecsTo(*next), 0, kRecheckMs));
    }
    timer_.start(delay);
}
