#pragma once

#include "platform/log.h"
#include "platform/notifications.h"
#include "storage/hizmet_tablosu.h"
#include "tracking/notification_manager.h"
#include "tracking/reminder_plan.h"

#include <QDateTime>
#include <optional>
#include <vector>

class veritabani;

// The reminders the device holds are derived from the records: manager.db says which slots are on,
// and the device must hold exactly those, under the stored identifiers, at the times the expiry gives.
// Bringing the two in line after a crash, a full disk, an import or a restore is what this does.
namespace reminders {

struct Reconciliation {
    // Missing, or held at another time or with other words than the record now gives.
    std::vector<platform::Notification> schedule;
    // Held under an identifier that no slot that is on has.
    std::vector<std::int32_t> cancel;
    // Records whose identifiers change: a slot that is on had none, or shared one with another slot.
    struct NewIds {
        int ID = 0;
        Identifiers ids{};
    };
    std::vector<NewIds> store;
    int unscheduled = 0; // slots that are on but can get no identifier (IDs beyond kLargestID)
};

// Reminders that follow from more than a record's slots (its web certificate's): those the device
// must hold, still to come, and every identifier of theirs that is theirs to keep (a shown one among them).
struct Derived {
    std::vector<platform::Notification> wanted;
    std::vector<std::int32_t> keep;
};

// What it takes to make `held` match `records` (and `derived`) at `now`. A slot whose time is still to come
// is held pending; one whose time passed while nothing held it is shown late only for a record still running
// and only the latest such slot, so that a rebuilt store says once what the user missed instead of
// repeating every old reminder. A record without a valid expiry date has no reminder to hold.
Reconciliation uzlastirma_plani(const std::vector<hizmetTablosu>& records,
                                const std::vector<platform::HeldNotification>& held, const QDateTime& now,
                                const Texts& domain, const Texts& hosting, const Derived& derived = {});

struct Uzlasma {
    bool ok = false; // false: some reminders may still be missing (logged)
    int scheduled = 0;
    int cancelled = 0;
};

// Reads the records and what the device holds and stores the new identifiers (one transaction, before
// any reminder is scheduled under them): what is left is the plan's `schedule` and `cancel`. Nothing
// when it failed (logged).
std::optional<Reconciliation> uzlastirma_hazirla(veritabani& db, NotificationManager& notifications,
                                                 platform::Log& log, const QDateTime& now,
                                                 const Texts& domain, const Texts& hosting,
                                                 const Derived& derived = {});

// All of it: prepared as above, then scheduled and cancelled in one change.
Uzlasma uzlastir(veritabani& db, NotificationManager& notifications, platform::Log& log, const QDateTime& now,
                 const Texts& domain, const Texts& hosting, const Derived& derived = {});

} // namespace reminders
