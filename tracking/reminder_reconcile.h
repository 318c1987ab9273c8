#pragma once

#include "platform/log.h"
#include "platform/notifications.h"
#include "storage/hizmet_tablosu.h"
#include "tracking/notification_manager.h"
#include "tracking/reminder_plan.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <memory>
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

// Which identifier each slot keeps, known from a look at every record's slots without holding the
// records: the first slot (in the order of the IDs) to name an identifier keeps it, a later one and one
// naming a derived reminder's get a new one. Compact: the identifiers sorted, a few sets beside.
class Kimlikler {
public:
    explicit Kimlikler(const Derived& derived);
    // The identifier of a slot that is on, in the records' order; then `kapat` once.
    void ekle(std::int32_t id) { stored_.push_back(id); }
    void kapat();
    // Whether the slot that names `id` keeps it; asked in the records' order, once a slot.
    bool tutar(std::int32_t id);
    // A new identifier for a slot, not yet taken by any slot: the usual one at `now`, else the one of a
    // later second (a record given identifiers at different times may already hold the usual one).
    std::optional<std::int32_t> yeni(int ID, const QDateTime& now, int slot);
    // Named by a slot that is on or by a derived reminder, or made new: such a held one stays.
    bool alinmis(std::int32_t id) const;

private:
    static bool in(const std::vector<std::int32_t>& sorted, std::int32_t id);
    std::vector<std::int32_t> stored_;
    std::vector<std::int32_t> twice_;   // named by more than one slot
    std::vector<std::int32_t> derived_; // kept by the derived reminders
    QSet<std::int32_t> claimed_;        // of `twice_`, those a slot has kept
    QSet<std::int32_t> made_;
};

// Fire times made once a day and time of day, for one `now`: a local moment asks the system for the
// time zone each time one is made, and the reminders of many records fall on the same few days.
class FireTimes {
public:
    explicit FireTimes(const QDateTime& now) : now_(now) {}
    QDateTime at(int R, int lead, QTime time_of_day);

private:
    QDateTime now_;
    QHash<std::pair<qint64, int>, QDateTime> made_;
};

// What it takes to make `held` match `records` (and `derived`) at `now`, all at once. A slot whose
// time is still to come is held pending; one whose time passed while nothing held it is shown late
// only for a record still running and only the latest such slot, so that a rebuilt store says once
// what the user missed instead of repeating every old reminder. A record without a valid expiry date
// has no reminder to hold.
Reconciliation uzlastirma_plani(const std::vector<hizmetTablosu>& records,
                                const std::vector<platform::HeldNotification>& held, const QDateTime& now,
                                const Texts& domain, const Texts& hosting, const Derived& derived = {});

struct Uzlasma {
    bool ok = false; // false: some reminders may still be missing (logged)
    int scheduled = 0;
    int cancelled = 0;
};

// The reconciliation a few records at a time, so that neither the records nor the reminders are ever
// all in memory and a window can show frames between steps (each step as `uzlastirma_plani` plans).
// The first step looks at every record's slot identifiers and those the device holds (integers
// only); each step then reads a page of records, stores the identifiers they are given, and sets
// their reminders; the last sets the derived ones and cancels what nothing names. Each step is whole
// on its own: a crash between two leaves reminders the next reconciliation mends, never one whose
// identifier is not stored.
class Uzlastirma {
public:
    // Over the records in the file, read a page a step.
    Uzlastirma(veritabani& db, NotificationManager& notifications, platform::Log& log, const QDateTime& now,
               const Texts& domain, const Texts& hosting, Derived derived = {});
    ~Uzlastirma();
    Uzlastirma(const Uzlastirma&) = delete;
    Uzlastirma& operator=(const Uzlastirma&) = delete;

    // Brings up to `count` more records in line; true once all is done or it failed (logged).
    bool adim(std::size_t count);
    // The slots that are on, and those of them walked so far: for a progress.
    std::size_t yuvalar() const { return slots_; }
    std::size_t yurunen() const { return walked_; }
    // Once `adim` said true.
    Uzlasma sonuc() const { return result_; }

    // The records a walk reads: from the file a page at a time, or those the connection holds.
    class Kaynak;

private:
    friend Uzlasma uzlastir(veritabani&, NotificationManager&, platform::Log&, const QDateTime&, const Texts&,
                            const Texts&, const Derived&);
    Uzlastirma(std::unique_ptr<Kaynak> kaynak, veritabani& db, NotificationManager& notifications,
               platform::Log& log, const QDateTime& now, const Texts& domain, const Texts& hosting,
               Derived derived);
    bool begin();
    bool piece(std::size_t count);
    bool last_ones();
    bool fail();

    std::unique_ptr<Kaynak> kaynak_;
    veritabani& db_;
    NotificationManager& notifications_;
    platform::Log& log_;
    QDateTime now_;
    Texts domain_;
    Texts hosting_;
    Derived derived_;
    Kimlikler kimlikler_;
    FireTimes times_;
    std::vector<std::int32_t> held_; // the identifiers held when the walk began, in rising order
    enum class Stage { Begin, Pieces, Derived, Done } stage_ = Stage::Begin;
    std::size_t slots_ = 0;
    std::size_t walked_ = 0;
    std::size_t renamed_ = 0;
    int unscheduled_ = 0;
    Uzlasma result_;
};

// All of it at once, over the records the connection holds (read once and looked at, not copied).
Uzlasma uzlastir(veritabani& db, NotificationManager& notifications, platform::Log& log, const QDateTime& now,
                 const Texts& domain, const Texts& hosting, const Derived& derived = {});

} // namespace reminders
