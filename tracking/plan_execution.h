#pragma once

#include "platform/log.h"
#include "storage/veritabani.h"
#include "tracking/notification_manager.h"
#include "tracking/reminder_plan.h"

namespace reminders {

// Carries out a reminder plan for record `ID`: cancels, schedules, stores the new identifiers. Every
// flow that redoes reminders (the save, the update, the deletion, the refresh) goes through here.
void uygula(veritabani& db, NotificationManager& notifications, platform::Log& log, int ID, const Plan& plan);

} // namespace reminders
