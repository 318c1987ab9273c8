#include "tracking/reminder_reconcile.h"

#include "storage/veritabani.h"
#include "tracking/remaining_days.h"

#include <QHash>
#include <algorithm>
#include <exception>
#include <functional>
#include <span>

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

bool differs(const platform::HeldNotification& h, const Wall& when, const QString& title,
             const QString& text) {
    return !(Wall{h.day, h.time} == when) || h.title != title || h.text != text;
}

// The slots of a record as the identifier look needs them.
veritabani::BildirimKimlikleri slots_of(const hizmetTablosu& k) {
    return {k.ID, slots_on(k), stored_ids(k)};
}

void note_slots(Kimlikler& kimlikler, const veritabani::BildirimKimlikleri& k, std::size_t& on) {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!k.acik[slot])
            continue;
        ++on;
        if (k.kimlik[slot] != 0)
            kimlikler.ekle(k.kimlik[slot]);
    }
}

// What no slot and no derived reminder names, change notices aside: `held` in rising order.
std::vector<std::int32_t> unnamed(const std::vector<std::int32_t>& held, const Kimlikler& kimlikler) {
    std::vector<std::int32_t> cancel;
    for (const std::int32_t id : held)
        if (!kimlikler.alinmis(id) && !is_change_notice(id))
            cancel.push_back(id);
    return cancel;
}

std::vector<std::int32_t> ids_of(const std::vector<platform::Notification>& schedule) {
    std::vector<std::int32_t> ids;
    ids.reserve(schedule.size());
    for (const platform::Notification& n : schedule)
        ids.push_back(n.id);
    return ids;
}

// Those of the derived reminders that the device does not hold as they are.
std::vector<platform::Notification> derived_changes(std::vector<platform::Notification> wanted,
                                                    const std::vector<platform::HeldNotification>& held) {
    QHash<std::int32_t, const platform::HeldNotification*> by_id;
    for (const platform::HeldNotification& h : held)
        by_id.insert(h.id, &h);
    std::erase_if(wanted, [&by_id](const platform::Notification& n) {
        const platform::HeldNotification* h = by_id.value(n.id, nullptr);
        return h && !differs(*h, {n.fire_time.date(), n.fire_time.time()}, n.title, n.text);
    });
    return wanted;
}

} // namespace

Kimlikler::Kimlikler(const Derived& derived) : derived_(derived.keep) {
    for (const platform::Notification& n : derived.wanted)
        derived_.push_back(n.id);
    std::ranges::sort(derived_);
}

void Kimlikler::kapat() {
    std::ranges::sort(stored_);
    for (std::size_t i = 1; i < stored_.size(); ++i)
        if (stored_[i] == stored_[i - 1] && (twice_.empty() || twice_.back() != stored_[i]))
            twice_.push_back(stored_[i]);
    stored_.erase(std::unique(stored_.begin(), stored_.end()), stored_.end());
    stored_.shrink_to_fit();
}

bool Kimlikler::in(const std::vector<std::int32_t>& sorted, std::int32_t id) {
    return std::ranges::binary_search(sorted, id);
}

bool Kimlikler::tutar(std::int32_t id) {
    // Only a derived reminder's keep list holds certificate identifiers: a slot naming one gets another.
    if (in(derived_, id))
        return false;
    if (!in(twice_, id))
        return true;
    if (claimed_.contains(id))
        return false;
    claimed_.insert(id);
    return true;
}

bool Kimlikler::alinmis(std::int32_t id) const {
    return in(stored_, id) || in(derived_, id) || made_.contains(id);
}

std::optional<std::int32_t> Kimlikler::yeni(int ID, const QDateTime& now, int slot) {
    for (int second = 0; second < 60 * 60 * 24; ++second) {
        const std::optional<std::int32_t> id = kimlik(ID, now.time().addSecs(second), slot);
        if (!id)
            return std::nullopt;
        if (!alinmis(*id)) {
            made_.insert(*id);
            return id;
        }
        if (ID > kLargestTimedID)
            return std::nullopt; // these do not depend on the time
    }
    return std::nullopt;
}

QDateTime FireTimes::at(int R, int lead, QTime time_of_day) {
    const std::pair<qint64, int> key{now_.date().addDays(R - lead).toJulianDay(),
                                     time_of_day.msecsSinceStartOfDay()};
    if (const auto found = made_.constFind(key); found != made_.constEnd())
        return *found;
    const QDateTime made = fire_time(now_, R, lead, time_of_day);
    made_.insert(key, made);
    return made;
}

namespace {

// The identifiers each record of a page keeps, and new ones where a slot that is on has none of its
// own; those that change go to `plan.store`.
std::vector<Identifiers> page_ids(std::span<const hizmetTablosu> records, Kimlikler& kimlikler,
                                  const QDateTime& now, Reconciliation& plan) {
    std::vector<Identifiers> ids(records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Flags on = slots_on(records[r]);
        const Identifiers stored = stored_ids(records[r]);
        for (int k = 0; k < kSlots; ++k)
            ids[r][k] = on[k] && stored[k] != 0 && !kimlikler.tutar(stored[k]) ? 0 : stored[k];
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Flags on = slots_on(records[r]);
        bool renamed = false;
        for (int k = 0; k < kSlots; ++k) {
            if (!on[k] || ids[r][k] != 0)
                continue;
            const std::optional<std::int32_t> id = kimlikler.yeni(records[r].ID, now, k + 1);
            if (!id) {
                ++plan.unscheduled;
                continue; // stays 0: a duplicate it had belongs to the other slot
            }
            ids[r][k] = *id;
            renamed = true;
        }
        if (renamed)
            plan.store.push_back({records[r].ID, ids[r]});
    }
    return ids;
}

std::vector<std::int32_t> on_ids(std::span<const hizmetTablosu> records,
                                 const std::vector<Identifiers>& ids) {
    std::vector<std::int32_t> out;
    out.reserve(records.size() * kSlots);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Flags on = slots_on(records[r]);
        for (int k = 0; k < kSlots; ++k)
            if (on[k] && ids[r][k] != 0)
                out.push_back(ids[r][k]);
    }
    return out;
}

// The reminders a page of records asks for that the device does not hold as they are, given what is
// held under their identifiers (`held` may hold more). A slot whose time is still to come is held
// pending; one whose time passed while nothing held it is shown late only for a record still running
// and only the latest such slot, so that a rebuilt store says once what the user missed instead of
// repeating every old reminder. A record without a valid expiry date has no reminder to hold.
void page_reminders(std::span<const hizmetTablosu> records, const std::vector<Identifiers>& ids,
                    const std::vector<platform::HeldNotification>& held, FireTimes& times,
                    const QDateTime& now, const Texts& domain_texts, const Texts& hosting_texts,
                    Reconciliation& plan) {
    QHash<std::int32_t, const platform::HeldNotification*> by_id;
    by_id.reserve(static_cast<qsizetype>(held.size()));
    for (const platform::HeldNotification& h : held)
        by_id.insert(h.id, &h);
    const QDate today = now.date();
    const Wall wall_now{today, now.time()};
    for (std::size_t r = 0; r < records.size(); ++r) {
        const hizmetTablosu& k = records[r];
        const std::optional<int> R = kalan_gun(today, k.bittarih);
        if (!R)
            continue;
        const Flags on = slots_on(k);
        const Texts& texts = k.hizmettur == 1 ? domain_texts : hosting_texts;
        bool past_one_held = false;
        int latest_past = -1; // the slot of the latest time already past, nearest the expiry
        for (int slot = 0; slot < kSlots; ++slot) {
            if (!on[slot] || ids[r][slot] == 0)
                continue;
            if (not_before({today.addDays(*R - kLeadDays[slot]), texts.time_of_day}, wall_now))
                continue;
            if (by_id.contains(ids[r][slot]))
                past_one_held = true;
            else if (latest_past < 0)
                latest_past = slot;
        }
        for (int slot = 0; slot < kSlots; ++slot) {
            if (!on[slot] || ids[r][slot] == 0)
                continue;
            const std::int32_t id = ids[r][slot];
            const Wall when{today.addDays(*R - kLeadDays[slot]), texts.time_of_day};
            const QString title = k.domain + texts.title_suffix;
            const platform::HeldNotification* h = by_id.value(id, nullptr);
            // A held one whose time has passed is shown or about to be: changing it would show it again.
            const bool wanted =
                h ? differs(*h, when, title, texts.bodies[slot]) && not_before(when, wall_now)
                  : not_before(when, wall_now) || (slot == latest_past && !past_one_held && *R >= 1);
            if (!wanted)
                continue;
            platform::Notification n;
            n.id = id;
            n.fire_time = times.at(*R, kLeadDays[slot], texts.time_of_day);
            n.title = title;
            n.text = texts.bodies[slot];
            plan.schedule.push_back(std::move(n));
        }
    }
}

} // namespace

Reconciliation uzlastirma_plani(const std::vector<hizmetTablosu>& records,
                                const std::vector<platform::HeldNotification>& held, const QDateTime& now,
                                const Texts& domain, const Texts& hosting, const Derived& derived) {
    Kimlikler kimlikler(derived);
    std::size_t on = 0;
    for (const hizmetTablosu& k : records)
        note_slots(kimlikler, slots_of(k), on);
    kimlikler.kapat();
    std::vector<std::int32_t> held_ids;
    for (const platform::HeldNotification& h : held)
        held_ids.push_back(h.id);
    std::ranges::sort(held_ids);
    FireTimes times(now);
    Reconciliation plan;
    const std::vector<Identifiers> ids = page_ids(records, kimlikler, now, plan);
    page_reminders(records, ids, held, times, now, domain, hosting, plan);
    plan.cancel = unnamed(held_ids, kimlikler);
    for (platform::Notification& n : derived_changes(derived.wanted, held))
        plan.schedule.push_back(std::move(n));
    return plan;
}

// The records a walk reads, in the order of their IDs: every record's slots first, then pages.
class Uzlastirma::Kaynak {
public:
    virtual ~Kaynak() = default;
    virtual void slots(const std::function<void(const veritabani::BildirimKimlikleri&)>& each) = 0;
    // The next page of at most `count` records; empty once every record was given.
    virtual std::span<const hizmetTablosu> next(std::size_t count) = 0;
};

namespace {

// The file, a page at a time: a record added meanwhile is reached when its ID comes, one removed before
// its page is not.
class FilePages : public Uzlastirma::Kaynak {
public:
    explicit FilePages(veritabani& db) : db_(db) {}
    void slots(const std::function<void(const veritabani::BildirimKimlikleri&)>& each) override {
        db_.bildirim_kimlikleri(each);
    }
    std::span<const hizmetTablosu> next(std::size_t count) override {
        page_ = db_.hizmet_sayfasi(after_, static_cast<int>(std::min<std::size_t>(count, 1 << 20)));
        if (!page_.empty())
            after_ = page_.back().ID;
        return page_;
    }

private:
    veritabani& db_;
    std::vector<hizmetTablosu> page_;
    int after_ = 0;
};

// The records the connection holds, looked at until the walk ends (the walk reads nothing meanwhile).
class HeldRecords : public Uzlastirma::Kaynak {
public:
    explicit HeldRecords(const std::vector<hizmetTablosu>& records) : records_(records) {}
    void slots(const std::function<void(const veritabani::BildirimKimlikleri&)>& each) override {
        for (const hizmetTablosu& k : records_)
            each(slots_of(k));
    }
    std::span<const hizmetTablosu> next(std::size_t count) override {
        const std::size_t from = std::min(next_, records_.size());
        next_ = std::min(records_.size(), from + count);
        return std::span<const hizmetTablosu>(records_).subspan(from, next_ - from);
    }

private:
    const std::vector<hizmetTablosu>& records_;
    std::size_t next_ = 0;
};

} // namespace

Uzlastirma::Uzlastirma(veritabani& db, NotificationManager& notifications, platform::Log& log,
                       const QDateTime& now, const Texts& domain, const Texts& hosting, Derived derived)
    : Uzlastirma(std::make_unique<FilePages>(db), db, notifications, log, now, domain, hosting,
                 std::move(derived)) {}

Uzlastirma::Uzlastirma(std::unique_ptr<Kaynak> kaynak, veritabani& db, NotificationManager& notifications,
                       platform::Log& log, const QDateTime& now, const Texts& domain, const Texts& hosting,
                       Derived derived)
    : kaynak_(std::move(kaynak)), db_(db), notifications_(notifications), log_(log), now_(now),
      domain_(domain), hosting_(hosting), derived_(std::move(derived)), kimlikler_(derived_), times_(now) {}

Uzlastirma::~Uzlastirma() = default;

bool Uzlastirma::adim(std::size_t count) {
    try {
        switch (stage_) {
        case Stage::Begin:
            if (begin())
                return true;
            [[fallthrough]];
        case Stage::Pieces:
            if (piece(std::max<std::size_t>(count, 1)))
                return true;
            if (stage_ != Stage::Derived)
                return false;
            [[fallthrough]];
        case Stage::Derived:
            return last_ones();
        case Stage::Done:
            return true;
        }
    } catch (const std::exception& e) {
        log_.error(u"The reminders cannot be checked: the records cannot be read: "_s +
                   QString::fromUtf8(e.what()));
        return fail();
    }
    return true;
}

bool Uzlastirma::fail() {
    stage_ = Stage::Done;
    result_.ok = false;
    return true;
}

// Every slot's identifier, and every held one's as they stand now: what none of them names (nor an
// identifier made on the way) is cancelled at the end.
bool Uzlastirma::begin() {
    kaynak_->slots([this](const veritabani::BildirimKimlikleri& k) { note_slots(kimlikler_, k, slots_); });
    kimlikler_.kapat();
    std::optional<std::vector<std::int32_t>> held = notifications_.held_ids();
    if (!held) {
        log_.error(u"The reminders cannot be checked: the device cannot say what it holds."_s);
        return fail();
    }
    held_ = std::move(*held);
    stage_ = Stage::Pieces;
    return false;
}

// A page of records: their new identifiers stored (one transaction, before any reminder is set under
// them), then their reminders set in one change.
bool Uzlastirma::piece(std::size_t count) {
    const std::span<const hizmetTablosu> records = kaynak_->next(count);
    if (records.empty()) {
        stage_ = Stage::Derived;
        return false;
    }
    Reconciliation plan;
    const std::vector<Identifiers> ids = page_ids(records, kimlikler_, now_, plan);
    const std::optional<std::vector<platform::HeldNotification>> held =
        notifications_.held_of(on_ids(records, ids));
    if (!held) {
        log_.error(u"The reminders cannot be checked: the device cannot say what it holds."_s);
        return fail();
    }
    page_reminders(records, ids, *held, times_, now_, domain_, hosting_, plan);
    for (const hizmetTablosu& k : records)
        for (const bool on : slots_on(k))
            walked_ += on ? 1 : 0;
    unscheduled_ += plan.unscheduled;
    if (!plan.store.empty()) {
        try {
            veritabani::Transaction transaction(db_);
            for (const Reconciliation::NewIds& n : plan.store)
                if (!db_.update_notification_ids(n.ID, n.ids))
                    return fail(); // logged; rolled back, nothing set under identifiers not kept
            transaction.commit();
        } catch (const std::exception& e) {
            log_.error(u"The new reminder identifiers were not stored: "_s + QString::fromUtf8(e.what()));
            return fail();
        }
        renamed_ += plan.store.size();
    }
    if (!plan.schedule.empty() && !notifications_.change(plan.schedule, {}))
        return fail();
    result_.scheduled += static_cast<int>(plan.schedule.size());
    return false;
}

// The derived reminders set and what nothing names cancelled, in one change.
bool Uzlastirma::last_ones() {
    stage_ = Stage::Done;
    const std::optional<std::vector<platform::HeldNotification>> held =
        notifications_.held_of(ids_of(derived_.wanted));
    if (!held) {
        log_.error(u"The reminders cannot be checked: the device cannot say what it holds."_s);
        return fail();
    }
    const std::vector<platform::Notification> schedule = derived_changes(std::move(derived_.wanted), *held);
    const std::vector<std::int32_t> cancel = unnamed(held_, kimlikler_);
    if ((!schedule.empty() || !cancel.empty()) && !notifications_.change(schedule, cancel))
        return fail();
    result_.scheduled += static_cast<int>(schedule.size());
    result_.cancelled = static_cast<int>(cancel.size());
    result_.ok = true;
    if (renamed_ > 0)
        log_.info(u"%1 records given new reminder identifiers"_s.arg(renamed_));
    if (unscheduled_ > 0)
        log_.error(u"%1 reminders of records beyond the reminder identifiers are not scheduled."_s.arg(
            unscheduled_));
    if (result_.scheduled > 0 || result_.cancelled > 0)
        log_.info(
            u"Reminders brought in line with the records: %1 scheduled, %2 cancelled"_s.arg(result_.scheduled)
                .arg(result_.cancelled));
    return true;
}

// Pages as large as a start-up's reconciliation made its one change before: a change is one commit.
constexpr std::size_t kRecordsAtOnce = 5000;

Uzlasma uzlastir(veritabani& db, NotificationManager& notifications, platform::Log& log, const QDateTime& now,
                 const Texts& domain, const Texts& hosting, const Derived& derived) {
    const std::vector<hizmetTablosu>* records = nullptr;
    try {
        records = &db.hizmetler(); // looked at only until the walk ends
    } catch (const std::exception& e) {
        log.error(u"The reminders cannot be checked: the records cannot be read: "_s +
                  QString::fromUtf8(e.what()));
        return {};
    }
    Uzlastirma walk(std::make_unique<HeldRecords>(*records), db, notifications, log, now, domain, hosting,
                    derived);
    while (!walk.adim(kRecordsAtOnce))
        ;
    return walk.sonuc();
}

} // namespace reminders
