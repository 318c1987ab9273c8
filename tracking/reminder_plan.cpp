/*
 * Decides which reminders a record gets, under which identifiers and at what time, and leaves
 * carrying this out to the caller. The slots left by the lead-time rule arrive in a Request; the
 * create and update plans pair each one that is on with an identifier and a fire time. The
 * resulting Plan lists what to cancel, schedule and store. Certificate reminders have their own
 * numbering, which can be turned back into record and slot.
 */
#include "tracking/reminder_plan.h"

#include <QTimeZone>

namespace reminders {
namespace {

// Certificate identifiers: 760,000 to each million, from 240,000 on within it.
constexpr std::int64_t kPerMillion = 760'000;
constexpr std::int64_t kFirstInMillion = 240'000;

} // namespace

LeadTimeResult sure_kurali(int R, const Flags& toggles) {
    LeadTimeResult result;
    result.slots[0] = toggles[0];
    for (int k = 1; k < kSlots; ++k) {
        if (!toggles[k])
            continue;
        // With R = 15 and every toggle on, slots 1 and 2 stay, while 3 and 4 are dropped and
        // shortened is set. Equality drops the slot because its reminder would fall on today.
        if (R > kLeadDays[k])
            result.slots[k] = true;
        else
            result.shortened = true;
    }
    return result;
}

std::optional<std::int32_t> kimlik(int ID, QTime time_of_day, int slot) {
    if (ID < 1 || slot < 1 || slot > kSlots)
        return std::nullopt;
    if (ID <= kLargestTimedID) {
        // The digits of the ID followed by HHmmss: ID * 10^6 + HHmmss, at most 2,147,235,959 + 3.
        const std::int64_t hhmmss =
            time_of_day.hour() * 10000 + time_of_day.minute() * 100 + time_of_day.second();
        // Record 12 at 09:30:15, slot 2, gives 12,093,016.
        return static_cast<std::int32_t>(std::int64_t{ID} * 1'000'000 + hhmmss + slot - 1);
    }
    // Record 2148, slot 1, gives -8592; the largest ID with slot 4 gives -2,147,483,647, which
    // still fits.
    if (ID <= kLargestID)
        return static_cast<std::int32_t>(-(std::int64_t{ID} * 4 + slot - 1));
    return std::nullopt;
}

std::optional<std::int32_t> sertifika_kimligi(int ID, int slot) {
    if (ID < 1 || slot < 1 || slot > kSlots)
        return std::nullopt;
    // Record 190,001, slot 1, has index 760,000, the first of the second million, and so gets
    // 2,240,000.
    const std::int64_t index = (std::int64_t{ID} - 1) * kSlots + slot - 1;
    const std::int64_t million = index / kPerMillion + 1;
    // One million further, the numbers would run into those of the change notices.
    if (million > 2146)
        return std::nullopt;
    return static_cast<std::int32_t>(million * 1'000'000 + kFirstInMillion + index % kPerMillion);
}

std::optional<SertifikaYeri> sertifika_yeri(std::int32_t id) {
    // Numbers from 240,000 to 999,999 pass the first test but are never given, as the millions
    // start at 1.
    if (!is_certificate_reminder(id) || id < 1'000'000)
        return std::nullopt;
    const std::int64_t index =
        (std::int64_t{id} / 1'000'000 - 1) * kPerMillion + id % 1'000'000 - kFirstInMillion;
    return SertifikaYeri{static_cast<int>(index / kSlots + 1), static_cast<int>(index % kSlots + 1)};
}

QDateTime fire_time(const QDateTime& now, int R, int lead, QTime time_of_day) {
    const QDate day = now.date().addDays(R - lead);
    // A named time zone is carried over from now; otherwise the moment is built in the system's
    // local time.
    if (now.timeSpec() == Qt::TimeZone)
        return QDateTime(day, time_of_day, now.timeZone());
    return QDateTime(day, time_of_day);
}

namespace {

Scheduled slot_notification(const Request& r, int slot, std::int32_t id) {
    return {slot, id, fire_time(r.now, r.R, kLeadDays[slot - 1], r.texts.time_of_day),
            r.name + r.texts.title_suffix, r.texts.bodies[slot - 1]};
}

} // namespace

Plan olusturma_plani(const Request& r, bool notify) {
    Plan plan;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (!r.slots[slot - 1])
            continue;
        const auto id = kimlik(r.ID, r.now.time(), slot);
        if (!id) {
            plan.unscheduled.push_back(slot);
            continue;
        }
        if (notify)
            plan.schedule.push_back(slot_notification(r, slot, *id));
        plan.store[slot - 1] = *id;
    }
    return plan;
}

Plan guncelleme_plani(const Request& r) {
    // Starting from the deletion plan also clears slots that were switched off. Those still on are
    // scheduled again under the identifier just cancelled.
    Plan plan = silme_plani(r.stored);
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (!r.slots[slot - 1])
            continue;
        // A slot keeps its identifier for the life of the record once it has one.
        if (const std::int32_t stored = r.stored[slot - 1]; stored != 0) {
            plan.schedule.push_back(slot_notification(r, slot, stored));
            continue;
        }
        const auto id = kimlik(r.ID, r.now.time(), slot);
        if (!id) {
            plan.unscheduled.push_back(slot);
            continue;
        }
        plan.schedule.push_back(slot_notification(r, slot, *id));
        plan.store[slot - 1] = *id;
    }
    return plan;
}

Plan silme_plani(const Identifiers& stored) {
    Plan plan;
    // Zero marks a slot without an identifier, so there is nothing to cancel.
    for (std::int32_t id : stored)
        if (id != 0)
            plan.cancel.push_back(id);
    return plan;
}

} // namespace reminders
