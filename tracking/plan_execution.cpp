/*
 * Carries a reminder plan out in a fixed order: cancels, schedules, database fields, then a log
 * entry for each slot that got no identifier. A refusal by the device does not stop the run; the
 * notification manager remembers it.
 */
#include "tracking/plan_execution.h"

using namespace Qt::StringLiterals;

namespace reminders {
namespace {

// Slot k (from 0) keeps its identifier in the record's field notification(k+1)ID.
void store_notification_id(veritabani& db, int k, int ID, std::int32_t id) {
    switch (k) {
    case 0:
        db.update_notification1ID(ID, id);
        break;
    case 1:
        db.update_notification2ID(ID, id);
        break;
    case 2:
        db.update_notification3ID(ID, id);
        break;
    case 3:
        db.update_notification4ID(ID, id);
        break;
    }
}

} // namespace

void uygula(veritabani& db, NotificationManager& notifications, platform::Log& log, int ID,
            const Plan& plan) {
    // An update plan cancels and reschedules a slot under the same identifier, so cancelling after
    // scheduling would remove the new reminder.
    for (std::int32_t id : plan.cancel)
        notifications.Cancel(id);
    for (const Scheduled& s : plan.schedule) {
        log.info(
            u"Reminder %1 of record %2 fires at %3"_s.arg(s.id).arg(ID).arg(s.time.toString(Qt::ISODate)));
        notifications.SendNotification(s.id, s.time, s.title, s.text);
    }
    // An empty entry leaves the record's field untouched.
    for (int k = 0; k < kSlots; ++k)
        if (plan.store[k])
            store_notification_id(db, k, ID, *plan.store[k]);
    for (int slot : plan.unscheduled)
        log.error(
            u"Record %1 is beyond the reminder identifiers; its reminder %2 was not scheduled."_s.arg(ID).arg(
                slot));
}

} // namespace reminders
