/*
 * Runs DesktopNotifications against a private session bus and a temporary folder, moving a fake
 * clock by hand instead of waiting for real times. Reminders go in through schedule(), come out
 * through deliver_due() or the running timer, and are judged twice: by the calls the fake service
 * recorded and by what the store in the folder holds. The folder is the state that schedulers
 * share, so one scheduler can schedule, another deliver and a third cancel. Tests that expect a
 * notification start the service first, and its identifiers count from 101 in each test.
 */
#include "desktop/desktop_notifications.h"
#include "fakes.h"
#include "private_bus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the time in the zone of the running process, so the daylight-saving tests hold only where
// that zone makes the changes they name.
QDateTime local(int y, int m, int d, int h, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// The title gets " expires" appended: "new" is stored as "new expires", and that is the text to
// look for in the recorded calls.
platform::Notification reminder(std::int32_t id, const QDateTime& at,
                                const QString& title = u"example.com"_s) {
    platform::Notification n;
    n.id = id;
    n.fire_time = at;
    n.title = title + u" expires"_s;
    n.text = u"in 3 days"_s;
    n.channel = u"channel_id"_s;
    return n;
}

// The scheduler on a private bus whose fake notification service the test may start, with a clock
// that moves only when told; a "restart" is a new scheduler on the same folder.
class Scheduler : public ::testing::Test {
protected:
    // A skip reason means the bus cannot be had here and skips the test; an error fails it. Either
    // one keeps the test body from running.
    void SetUp() override {
        if (!bus.skip_reason.isEmpty())
            GTEST_SKIP() << bus.skip_reason.toStdString();
        ASSERT_TRUE(bus.error.isEmpty()) << bus.error.toStdString();
    }
    std::unique_ptr<DesktopNotifications> start(QDBusConnection connection) {
        return std::make_unique<DesktopNotifications>(dir.path(), clock, log, connection);
    }
    std::unique_ptr<DesktopNotifications> start() { return start(bus.connect()); }
    // Opens the store afresh, so a check sees what was written to the folder and not what a
    // scheduler holds in memory.
    std::optional<ReminderStore::Entry> stored(std::int32_t id) { return ReminderStore(dir.path()).find(id); }

    PrivateBus bus;
    QTemporaryDir dir;
    // Noon on 28 March, so a reminder for 10:00 that day is already past when it is scheduled.
    FakeClock clock{local(2025, 3, 28, 12)};
    RecordingLog log;
};

TEST_F(Scheduler, AReminderIsShownAtItsTimeOnceWithItsTitleTextAndChannel) {
    ASSERT_TRUE(bus.start_service());
    auto scheduler = start();
    platform::NotificationChannel channel;
    channel.id = u"channel_id"_s;
    channel.importance = platform::NotificationChannel::Importance::Low;
    scheduler->register_channel(channel);
    scheduler->schedule(reminder(11, local(2025, 3, 29, 10), u"örnek.com.tr"_s));

    // One second early shows nothing; a reminder is due from the very second of its time.
    clock.set(local(2025, 3, 29, 9, 59, 59));
    EXPECT_EQ(scheduler->deliver_due().shown, 0);
    EXPECT_TRUE(bus.calls().isEmpty());
    clock.set(local(2025, 3, 29, 10));
    EXPECT_EQ(scheduler->deliver_due().shown, 1);
    EXPECT_EQ(scheduler->deliver_due().shown, 0);
    EXPECT_EQ(
        bus.calls(),
        QStringList{
            u"Notify\t101\tVade\törnek.com.tr expires\tin 3 days\t0\tapp.vade.Vade\tapp.vade.Vade\t"_s});
    // The service's identifier is kept with the reminder, which lets a later scheduler close the
    // notification or recognise a click on it.
    EXPECT_EQ(stored(11)->desktop_id, 101u);
}

// A shown reminder carries a default action: a click on it tells the app which reminder it was, also
// for one shown before this scheduler started (by a --deliver-due run); a click on a notification of
// another program tells nothing.
TEST_F(Scheduler, AClickOnAShownReminderTellsWhichItWas) {
    ASSERT_TRUE(bus.start_service());
    // This scheduler and the one that delivers are given no caption, so the notification for
    // reminder 7 goes out without an action.
    start()->schedule(reminder(7, local(2025, 3, 28, 9)));
    clock.set(local(2025, 3, 28, 9));
    ASSERT_EQ(start()->deliver_due().shown, 1); // as --deliver-due shows it, the window not running
    auto scheduler = start();
    std::vector<std::int32_t> opened;
    // Has to come before deliver_due(), as the caption travels with the notification when it is
    // shown.
    scheduler->open_when_clicked([] { return u"Open"_s; },
                                 [&opened](std::int32_t id) { opened.push_back(id); });
    scheduler->schedule(reminder(8, local(2025, 3, 28, 9)));
    ASSERT_EQ(scheduler->deliver_due().shown, 1);
    const QStringList shown = bus.calls_of(u"Notify"_s);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].endsWith(u"\t"_s)) << "no action without a caption";
    EXPECT_TRUE(shown[1].endsWith(u"\tdefault,Open"_s)) << shown[1].toStdString();

    QDBusConnection clicker = bus.connect();
    // 102 is reminder 8, 101 is reminder 7 shown by the earlier scheduler, and 999 was never
    // handed out; hence the expected order 8, 7.
    for (const uint desktop_id : {102u, 101u, 999u}) {
        const std::size_t before = opened.size();
        QDBusMessage click = QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
                                                            u"/org/freedesktop/Notifications"_s,
                                                            u"org.freedesktop.Notifications"_s, u"Click"_s);
        click.setArguments({desktop_id});
        ASSERT_EQ(clicker.call(click, QDBus::Block, 3000).type(), QDBusMessage::ReplyMessage);
        // The click reaches the callback through the event loop, so events are pumped until it
        // arrives. For 999 nothing should arrive and the whole wait is used up, so it is kept
        // short.
        const QDeadlineTimer deadline(desktop_id == 999u ? 300 : 3000);
        while (opened.size() == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(opened, (std::vector<std::int32_t>{8, 7}));
}

TEST_F(Scheduler, MissedRemindersAreShownOnceAcrossRestarts) {
    ASSERT_TRUE(bus.start_service());
    start()->schedule(reminder(1, local(2025, 3, 29, 10)));
    {
        auto scheduler = start();
        scheduler->schedule(reminder(2, local(2025, 3, 30, 10)));
        scheduler->schedule(reminder(3, local(2025, 4, 20, 10)));
    } // the app is closed over the weekend

    // Reminders 1 and 2, for 29 and 30 March, are both past by now; reminder 3 waits for 20 April.
    clock.set(local(2025, 4, 1, 8));
    EXPECT_EQ(start()->deliver_due().shown, 2);
    // A new scheduler knows only the store, so this passes because the shown mark was saved there.
    EXPECT_EQ(start()->deliver_due().shown, 0);
    EXPECT_EQ(bus.calls_of(u"Notify"_s).size(), 2);
    EXPECT_FALSE(stored(3)->shown);
    // Shown reminders no longer count towards the next due time.
    EXPECT_EQ(start()->next_due(), local(2025, 4, 20, 10));
}

TEST_F(Scheduler, CancelRemovesAPendingReminderAndClosesAShownOne) {
    ASSERT_TRUE(bus.start_service());
    auto scheduler = start();
    scheduler->schedule(reminder(1, local(2025, 3, 27, 10))); // already past: shown at the next look
    scheduler->schedule(reminder(2, local(2025, 4, 1, 10)));
    ASSERT_EQ(scheduler->deliver_due().shown, 1);

    scheduler->cancel(2);
    // An unknown identifier is no error: no Close is sent, and the log is still empty at the end.
    scheduler->cancel(99); // never scheduled
    EXPECT_EQ(bus.calls_of(u"Close"_s).size(), 0);
    // This scheduler never showed reminder 1 and can take 101 only from the store.
    start()->cancel(1); // after a restart too
    EXPECT_EQ(bus.calls_of(u"Close"_s), QStringList{u"Close\t101"_s});
    EXPECT_FALSE(stored(1));
    EXPECT_FALSE(stored(2));

    // Past the time of the cancelled reminder 2, which must not come back.
    clock.set(local(2025, 4, 2, 10));
    EXPECT_EQ(scheduler->deliver_due().shown, 0);
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'\n').toStdString();
}

TEST_F(Scheduler, SchedulingAgainReplacesAndClosesWhatWasShownUnderTheIdentifier) {
    ASSERT_TRUE(bus.start_service());
    auto scheduler = start();
    scheduler->schedule(reminder(5, local(2025, 3, 28, 10), u"old"_s));
    ASSERT_EQ(scheduler->deliver_due().shown, 1);
    // The same identifier closes notification 101 at once, not when the new time comes, and the
    // replaced entry counts as not yet shown.
    scheduler->schedule(reminder(5, local(2025, 3, 30, 10), u"new"_s));
    EXPECT_EQ(bus.calls_of(u"Close"_s), QStringList{u"Close\t101"_s});
    clock.set(local(2025, 3, 30, 10));
    EXPECT_EQ(scheduler->deliver_due().shown, 1);
    EXPECT_TRUE(bus.calls().last().contains(u"new expires"_s));
}

TEST_F(Scheduler, APastReminderIsShownAtOnceByTheRunningTimer) {
    ASSERT_TRUE(bus.start_service());
    auto scheduler = start();
    // From here the timer does the delivering; the test itself never calls deliver_due() and only
    // pumps events.
    scheduler->start();
    scheduler->schedule(reminder(3, local(2025, 3, 28, 10)));
    const QDeadlineTimer deadline(10'000);
    while (bus.calls().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(bus.calls_of(u"Notify"_s).size(), 1);
    // Nothing else pending: the timer only takes its coarse look.
    EXPECT_EQ(scheduler->timer_interval(), DesktopNotifications::kRecheckMs);
}

// Without the service the reminder is logged and kept; the next start with a service shows it.
TEST_F(Scheduler, WithoutANotificationServiceAReminderIsLoggedAndKept) {
    const struct {
        const char* name;
        bool bus;
    } cases[] = {{"a bus without the service", true}, {"no bus at all", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case gets a connection that never opened, so sending fails even without a bus
        // to refuse it.
        QDBusConnection connection =
            c.bus ? bus.connect() : QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"none"_s);
        auto scheduler = start(connection);
        scheduler->schedule(reminder(4, local(2025, 3, 28, 10)));
        const DesktopNotifications::Delivery delivery = scheduler->deliver_due();
        EXPECT_EQ(delivery.shown, 0);
        EXPECT_EQ(delivery.kept, 1);
        EXPECT_TRUE(log.has_error(u"Reminder 4 not shown, kept for later"_s))
            << log.errors.join(u'\n').toStdString();
        EXPECT_FALSE(stored(4)->shown);
        scheduler->start();
        // With a reminder overdue after a failed attempt, the timer waits the retry interval.
        EXPECT_EQ(scheduler->timer_interval(), DesktopNotifications::kRetryAfterFailureMs);
        // Emptied so that the second case has to log its own error.
        log.errors.clear();
        if (!c.bus)
            QDBusConnection::disconnectFromBus(u"none"_s);
    }
    // Both cases used identifier 4, so the store holds one reminder, and it is shown once.
    ASSERT_TRUE(bus.start_service());
    EXPECT_EQ(start()->deliver_due().shown, 1);
    EXPECT_EQ(bus.calls_of(u"Notify"_s).size(), 1);
}

// Berlin's clocks go forward on 2025-03-30 and back on 2025-10-26; reminders stay at 10:00 local.
TEST_F(Scheduler, RemindersKeepTheirLocalTimeAcrossDaylightSavingChanges) {
    ASSERT_TRUE(bus.start_service());
    const struct {
        const char* name;
        QDateTime scheduled_at, fire, just_before;
        // Real hours between the two wall times: 23 when an hour is skipped, 25 when one is
        // repeated, and 31 * 24 - 1 = 743 from 1 March to 1 April.
        qint64 hours_ahead;
    } cases[] = {
        {"spring forward", local(2025, 3, 29, 10), local(2025, 3, 30, 10), local(2025, 3, 30, 9, 59, 59), 23},
        {"fall back", local(2025, 10, 25, 10), local(2025, 10, 26, 10), local(2025, 10, 26, 9, 59, 59), 25},
        {"winter to summer", local(2025, 3, 1, 10), local(2025, 4, 1, 10), local(2025, 4, 1, 9, 59, 59),
         31 * 24 - 1},
    };
    // Each case takes a new identifier in the same store. The third sets the clock back to March,
    // which is harmless because the earlier reminders are already marked as shown.
    std::int32_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(c.scheduled_at);
        auto scheduler = start();
        scheduler->schedule(reminder(++id, c.fire));
        EXPECT_EQ(clock.now().msecsTo(*scheduler->next_due()), c.hours_ahead * 3'600'000);
        clock.set(c.just_before);
        EXPECT_EQ(scheduler->deliver_due().shown, 0);
        clock.set(c.fire);
        EXPECT_EQ(scheduler->deliver_due().shown, 1);
    }
}

TEST_F(Scheduler, TimesTheClockSkipsOrRepeatsAreShownOnce) {
    ASSERT_TRUE(bus.start_service());
    auto scheduler = start();
    // 02:30 does not exist on 2025-03-30: the clock jumps from 02:00 to 03:00.
    ReminderStore(dir.path()).put({1, u"2025-03-30T02:30:00"_s, u"t"_s, u"b"_s, u"channel_id"_s, false});
    // The scheduler was made before the entry was put there by another store object, yet finds it.
    // The missing 02:30 becomes 03:00, the first moment after the gap.
    EXPECT_EQ(scheduler->next_due(), QDateTime(QDate(2025, 3, 30), QTime(3, 0)));
    clock.set(QDateTime(QDate(2025, 3, 30), QTime(1, 59, 59)));
    EXPECT_EQ(scheduler->deliver_due().shown, 0);
    clock.set(QDateTime(QDate(2025, 3, 30), QTime(3, 0)));
    EXPECT_EQ(scheduler->deliver_due().shown, 1);

    // 02:30 comes twice on 2025-10-26: first in summer time (00:30 UTC), then in winter time (01:30 UTC).
    scheduler->schedule(reminder(2, QDateTime(QDate(2025, 10, 26), QTime(0, 30), Qt::UTC)));
    // The key is a bare wall time without an offset, so both passes of 02:30 give the same key.
    EXPECT_EQ(stored(2)->reminder.fire_key, u"2025-10-26T02:30:00"_s);
    clock.set(QDateTime(QDate(2025, 10, 26), QTime(0, 30), Qt::UTC).toLocalTime());
    EXPECT_EQ(scheduler->deliver_due().shown, 1);
    // An hour later the clock reads 02:30 again; the shown mark keeps the reminder from appearing
    // a second time.
    clock.set(QDateTime(QDate(2025, 10, 26), QTime(1, 30), Qt::UTC).toLocalTime());
    EXPECT_EQ(scheduler->deliver_due().shown, 0);
}

// An invalid time has no wall time to store, so the reminder is dropped with an error naming its
// identifier. No service is needed, as nothing is delivered.
TEST_F(Scheduler, AReminderWithoutAValidTimeIsRefusedAndLogged) {
    auto scheduler = start();
    scheduler->schedule(reminder(9, QDateTime()));
    EXPECT_TRUE(log.has_error(u"Reminder 9 not scheduled"_s));
    EXPECT_FALSE(stored(9));
}

} // namespace
