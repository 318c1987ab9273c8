#pragma once

#include "platform/log.h"
#include "platform/notifications.h"
#include "storage/hizmet_tablosu.h"
#include "tracking/notification_manager.h"
#include "tracking/reminder_plan.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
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

// `uzlastirma_plani` a number of records at a time, so that a large plan can be spread over frames.
// The records and what is held must stay as they are until the plan is made.
class PlanAdimlari {
public:
    PlanAdimlari(const std::vector<hizmetTablosu>& records,
                 const std::vector<platform::HeldNotification>& held, const QDateTime& now,
                 const Texts& domain, const Texts& hosting, Derived derived = {});
    // Plans up to `count` more records; true once every record is planned.
    bool adim(std::size_t count);
    // The plan, with what was left planned first.
    Reconciliation bitir();

private:
    const std::vector<hizmetTablosu>& records_;
    const std::vector<platform::HeldNotification>& held_;
    QDateTime now_;
    Texts domain_;
    Texts hosting_;
    Derived derived_;
    QHash<std::int32_t, const platform::HeldNotification*> by_id_;
    std::vector<Identifiers> ids_;
    QSet<std::int32_t> taken_;
    Reconciliation plan_;
    std::size_t next_ = 0;
};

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

// `uzlastirma_hazirla` in steps: the reads when made, the plan a number of records at a time, then the
// new identifiers stored.
class Hazirlik {
public:
    Hazirlik(veritabani& db, NotificationManager& notifications, platform::Log& log, const QDateTime& now,
             const Texts& domain, const Texts& hosting, Derived derived = {});
    Hazirlik(const Hazirlik&) = delete;
    Hazirlik& operator=(const Hazirlik&) = delete;
    // Plans up to `count` more records; true once the plan is made (or the reads failed).
    bool adim(std::size_t count);
    // As `uzlastirma_hazirla` ends: nothing when a read or the store failed (logged).
    std::optional<Reconciliation> bitir();

private:
    // The plan over the records as the connection holds them now: begun again when they were read anew
    // since (they are looked at, not copied); false when they cannot be read (logged).
    bool over_current_records();

    veritabani& db_;
    platform::Log& log_;
    QDateTime now_;
    Texts domain_;
    Texts hosting_;
    Derived derived_;
    std::vector<platform::HeldNotification> held_;
    std::uint64_t read_ = 0;
    std::optional<PlanAdimlari> plan_;
};

// All of it: prepared as above, then scheduled and cancelled in one change.
Uzlasma uzlastir(veritabani& db, NotificationManager& notifications, platform::Log& log, const QDateTime& now,
                 const Texts& domain, const Texts& hosting, const Derived& derived = {});

} // namespace reminders
