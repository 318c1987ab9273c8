#include "tracking/reminder_reconcile.h"

#include "storage/veritabani.h"
#include "tracking/remaining_days.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace reminders {
namespace {

Identifiers stored_ids(const hizmetTablosu& k) {
    return {k.notification1ID, k.notification2ID, k.notification3ID, k.notification4ID};
}

Flags slots_on(const hizmetTablosu& k) {
    return {k.notification1Var == 1, k.notification2Var == 1, k.notification3Var == 1,
            k.notification4Var == 1};
}

// A new identifier for a slot, not yet taken by any slot: the usual one at `now`, else the one of a
// later second (a record given identifiers at different times may already hold the usual one).
std::optional<std::int32_t> free_id(int ID, const QDateTime& now, int slot, const QSet<std::int32_t>& taken) {
    for (int second = 0; second < 60 * 60 * 24; ++second) {
        const std::optional<std::int32_t> id = kimlik(ID, now.time().addSecs(second), slot);
        if (!id || !taken.contains(*id))
            return id;
        if (ID > kLargestTimedID)
            return std::nullopt; // these do not depend on the time
    }
    return std::nullopt;
}

// Times as the local wall clock shows them: what a reminder's time means, and much cheaper to make and
// compare than local moments (each of which asks the system for the time zone).
struct Wall {
    QDate day;
    QTime time;
    bool operator==(const Wall&) const = default;
};
bool not_before(const Wall& a, const Wall& b) {
    return a.day != b.day ? a.day > b.day : a.time >= b.time;
}

// The plan once its new identifiers are stored (one transaction, before any reminder is scheduled
// under them); nothing when they could not be (logged).
std::optional<Reconciliation> kept(veritabani& db, platform::Log& log, Reconciliation plan) {
    if (!plan.store.empty()) {
        try {
            veritabani::Transaction transaction(db);
            for (const Reconciliation::NewIds& n : plan.store)
                if (!db.update_notification_ids(n.ID, n.ids))
                    return std::nullopt; // logged; rolled back, nothing scheduled under identifiers not kept
            transaction.commit();
        } catch (const std::exception& e) {
            log.error(u"The new reminder identifiers were not stored: "_s + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
        log.info(u"%1 records given new reminder identifiers"_s.arg(plan.store.size()));
    }
    if (plan.unscheduled > 0)
        log.error(u"%1 reminders of records beyond the reminder identifiers are not scheduled."_s.arg(
            plan.unscheduled));
    return plan;
}

} // namespace

PlanAdimlari::PlanAdimlari(const std::vector<hizmetTablosu>& records,
                           const std::vector<platform::HeldNotification>& held, const QDateTime& now,
                           const Texts& domain, const Texts& hosting, Derived derived)
    : records_(records), held_(held), now_(now), domain_(domain), hosting_(hosting),
      derived_(std::move(derived)), ids_(records.size()) {
    taken_ = QSet<std::int32_t>(derived_.keep.begin(), derived_.keep.end());
    by_id_.reserve(static_cast<qsizetype>(held.size()));
    for (const platform::HeldNotification& h : held)
        by_id_.insert(h.id, &h);

    // The identifiers each record keeps: the first slot to name one keeps it; a second one gets another.
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Flags on = slots_on(records[r]);
        const Identifiers stored = stored_ids(records[r]);
        for (int k = 0; k < kSlots; ++k) {
            ids_[r][k] = stored[k];
            if (on[k] && stored[k] != 0 && !taken_.contains(stored[k]))
                taken_.insert(stored[k]);
            else if (on[k])
                ids_[r][k] = 0; // given a new one below
        }
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Flags on = slots_on(records[r]);
        bool renamed = false;
        for (int k = 0; k < kSlots; ++k) {
            if (!on[k] || ids_[r][k] != 0)
                continue;
            const std::optional<std::int32_t> id = free_id(records[r].ID, now, k + 1, taken_);
            if (!id) {
                ++plan_.unscheduled;
                continue; // stays 0: a duplicate it had belongs to the other slot
            }
            ids_[r][k] = *id;
            taken_.insert(*id);
            renamed = true;
        }
        if (renamed)
            plan_.store.push_back({records[r].ID, ids_[r]});
    }
}

bool PlanAdimlari::adim(std::size_t count) {
    const QDate today = now_.date();
    const Wall wall_now{today, now_.time()};
    for (const std::size_t end = std::min(records_.size(), next_ + count); next_ < end; ++next_) {
        const std::size_t r = next_;
        const hizmetTablosu& k = records_[r];
        const std::optional<int> R = kalan_gun(today, k.bittarih);
        if (!R)
            continue;
        const Flags on = slots_on(k);
        const Texts& texts = k.hizmettur == 1 ? domain_ : hosting_;
        bool past_one_held = false;
        int latest_past = -1; // the slot of the latest time already past, nearest the expiry
        for (int slot = 0; slot < kSlots; ++slot) {
            if (!on[slot] || ids_[r][slot] == 0)
                continue;
            if (not_before({today.addDays(*R - kLeadDays[slot]), texts.time_of_day}, wall_now))
                continue;
            if (by_id_.contains(ids_[r][slot]))
                past_one_held = true;
            else if (latest_past < 0)
                latest_past = slot;
        }
        for (int slot = 0; slot < kSlots; ++slot) {
            if (!on[slot] || ids_[r][slot] == 0)
                continue;
            const std::int32_t id = ids_[r][slot];
            const Wall when{today.addDays(*R - kLeadDays[slot]), texts.time_of_day};
            const QString title = k.domain + texts.title_suffix;
            const platform::HeldNotification* h = by_id_.value(id, nullptr);
            // A held one whose time has passed is shown or about to be: changing it would show it again.
            const bool wanted =
                h ? (!(Wall{h->day, h->time} == when) || h->title != title ||
                     h->text != texts.bodies[slot]) &&
                        not_before(when, wall_now)
                  : not_before(when, wall_now) || (slot == latest_past && !past_one_held && *R >= 1);
            if (!wanted)
                continue;
            platform::Notification n;
            n.id = id;
            n.fire_time = fire_time(now_, *R, kLeadDays[slot], texts.time_of_day);
            n.title = title;
            n.text = texts.bodies[slot];
            plan_.schedule.push_back(std::move(n));
        }
    }
    return next_ == records_.size();
}

Reconciliation PlanAdimlari::bitir() {
    while (!adim(records_.size()))
        ;
    for (platform::Notification& n : derived_.wanted) {
        taken_.insert(n.id);
        const platform::HeldNotification* h = by_id_.value(n.id, nullptr);
        if (!h || !(Wall{h->day, h->time} == Wall{n.fire_time.date(), n.fire_time.time()}) ||
            h->title != n.title || h->text != n.text)
            plan_.schedule.push_back(std::move(n));
    }
    for (const platform::HeldNotification& h : held_)
        if (!taken_.contains(h.id) && !is_change_notice(h.id))
            plan_.cancel.push_back(h.id);
    return std::move(plan_);
}

Reconciliation uzlastirma_plani(const std::vector<hizmetTablosu>& records,
                                const std::vector<platform::HeldNotification>& held, const QDateTime& now,
                                const Texts& domain, const Texts& hosting, const Derived& derived) {
    return PlanAdimlari(records, held, now, domain, hosting, derived).bitir();
}

Hazirlik::Hazirlik(veritabani& db, NotificationManager& notifications, platform::Log& log,
                   const QDateTime& now, const Texts& domain, const Texts& hosting, Derived derived)
    : db_(db), log_(log), now_(now), domain_(domain), hosting_(hosting), derived_(std::move(derived)) {
    std::optional<std::vector<platform::HeldNotification>> held = notifications.held();
    if (!held) {
        log.error(u"The reminders cannot be checked: the device cannot say what it holds."_s);
        return;
    }
    held_ = std::move(*held);
    over_current_records();
}

bool Hazirlik::over_current_records() {
    if (plan_ && db_.okumalar() == read_)
        return true;
    plan_.reset();
    const std::vector<hizmetTablosu>* records = nullptr;
    try {
        records = &db_.hizmetler();
    } catch (const std::exception& e) {
        log_.error(u"The reminders cannot be checked: the records cannot be read: "_s +
                   QString::fromUtf8(e.what()));
        return false;
    }
    read_ = db_.okumalar();
    plan_.emplace(*records, held_, now_, domain_, hosting_, derived_);
    return true;
}

bool Hazirlik::adim(std::size_t count) {
    return !plan_ || !over_current_records() || plan_->adim(count);
}

std::optional<Reconciliation> Hazirlik::bitir() {
    if (!plan_ || !over_current_records())
        return std::nullopt;
    Reconciliation plan = plan_->bitir();
    plan_.reset();
    return kept(db_, log_, std::move(plan));
}

std::optional<Reconciliation> uzlastirma_hazirla(veritabani& db, NotificationManager& notifications,
                                                 platform::Log& log, const QDateTime& now,
                                                 const Texts& domain, const Texts& hosting,
                                                 const Derived& derived) {
    const std::vector<hizmetTablosu>* records = nullptr;
    try {
        records = &db.hizmetler(); // looked at only until the plan is made
    } catch (const std::exception& e) {
        log.error(u"The reminders cannot be checked: the records cannot be read: "_s +
                  QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    const std::optional<std::vector<platform::HeldNotification>> held = notifications.held();
    if (!held) {
        log.error(u"The reminders cannot be checked: the device cannot say what it holds."_s);
        return std::nullopt;
    }
    return kept(db, log, uzlastirma_plani(*records, *held, now, domain, hosting, derived));
}

Uzlasma uzlastir(veritabani& db, NotificationManager& notifications, platform::Log& log, const QDateTime& now,
                 const Texts& domain, const Texts& hosting, const Derived& derived) {
    Uzlasma result;
    const std::optional<Reconciliation> plan =
        uzlastirma_hazirla(db, notifications, log, now, domain, hosting, derived);
    if (!plan)
        return result;
    if ((!plan->schedule.empty() || !plan->cancel.empty()) &&
        !notifications.change(plan->schedule, plan->cancel))
        return result;
    result.ok = true;
    result.scheduled = static_cast<int>(plan->schedule.size());
    result.cancelled = static_cast<int>(plan->cancel.size());
    if (result.scheduled > 0 || result.cancelled > 0)
        log.info(
            u"Reminders brought in line with the records: %1 scheduled, %2 cancelled"_s.arg(result.scheduled)
                .arg(result.cancelled));
    return result;
}

} // namespace reminders
