/*
 * Works out which certificate reminders should exist, from the records, their certificate rows and
 * the per-record switches. Each record gets reminders for one certificate only, the one that
 * nearest picks, and their time follows from its bitis. One path builds the full wanted set for
 * all records; the other builds only the changes, for a single record or for those whose nearest
 * certificate moved after a batch of checks. Nothing is scheduled here: the functions return what
 * to schedule, keep or cancel.
 */
#include "watch/certificate_reminders.h"

#include "shell/watch_lines.h"
#include "tracking/reminder_plan.h"

#include <algorithm>

namespace watch {
namespace {

// Lists a record's identifiers from slot 1 to kCertificateSlots, leaving out any slot for which no
// identifier can be formed.
std::vector<std::int32_t> ids_of(int ID) {
    std::vector<std::int32_t> out;
    for (int slot = 1; slot <= kCertificateSlots; ++slot)
        if (const auto id = reminders::sertifika_kimligi(ID, slot))
            out.push_back(*id);
    return out;
}

const std::vector<SertifikaKaydi>& rows_for(const RowsById& rows, int ID) {
    // The empty list is static because the function returns a reference, which must outlive the
    // call when the ID has no rows.
    static const std::vector<SertifikaKaydi> none;
    const auto found = rows.find(ID);
    return found == rows.end() ? none : found->second;
}

} // namespace

// A record without a switch entry counts as on. The domain must match as well as the ID, so an
// entry saved under an earlier domain no longer applies after a rename.
bool reminders_on(const hizmetTablosu& kayit, const Switches& switches) {
    for (const veritabani::SertifikaAnahtari& s : switches)
        if (s.ID == kayit.ID && s.domain == kayit.domain)
            return s.acik;
    return true;
}

reminders::Derived wanted_reminders(const std::vector<hizmetTablosu>& records,
                                    const std::vector<SertifikaKaydi>& rows, const Switches& switches,
                                    const QDateTime& local_now, const CertificateTexts& texts) {
    const Moment now = moment_of(local_now);
    reminders::Derived out;
    const RowsById grouped = by_record(rows);
    const qint64 seconds = now.seconds;
    for (const hizmetTablosu& kayit : records) {
        if (kayit.hizmettur != 1 || !reminders_on(kayit, switches))
            continue;
        const auto first = nearest(certificates_of(kayit, rows_for(grouped, kayit.ID)), seconds);
        if (!first)
            continue;
        for (platform::Notification& n :
             certificate_reminders(kayit.ID, kayit.domain, first->bitis, now, texts))
            out.wanted.push_back(std::move(n));
        // All of the record's slot identifiers are kept, even those for which no notification was
        // made above. Records skipped earlier, because they are switched off or have no nearest
        // certificate, add nothing to either list.
        const std::vector<std::int32_t> ids = ids_of(kayit.ID);
        out.keep.insert(out.keep.end(), ids.begin(), ids.end());
    }
    return out;
}

ReminderChange record_reminders(const hizmetTablosu& kayit, const std::vector<SertifikaKaydi>& rows,
                                const Switches& switches, const Moment& now, const CertificateTexts& texts) {
    ReminderChange out;
    // When the switch is off or no certificate is found, the schedule stays empty and the loop
    // below cancels every identifier of the record.
    if (reminders_on(kayit, switches))
        if (const auto first = nearest(certificates_of(kayit, rows), now.seconds))
            out.schedule = certificate_reminders(kayit.ID, kayit.domain, first->bitis, now, texts);
    // Only those not scheduled anew: a device may carry out the cancels after the schedules, and a
    // schedule replaces what its identifier held anyway.
    for (const std::int32_t id : ids_of(kayit.ID))
        if (std::ranges::none_of(out.schedule, [id](const platform::Notification& n) { return n.id == id; }))
            out.cancel.push_back(id);
    return out;
}

bool nearest_moved(const std::vector<SertifikaKaydi>& before, const std::vector<SertifikaKaydi>& after,
                   qint64 now) {
    const auto a = nearest(before, now);
    const auto b = nearest(after, now);
    // Two empty results count as unmoved, and one empty result as moved. The dates are compared
    // only when both exist: 1000 against 1000 is unmoved, 1000 against 2000 is moved.
    return a.has_value() != b.has_value() || (a && a->bitis != b->bitis);
}

ReminderChange after_checks(const RecordList& records, const std::vector<SertifikaKaydi>& before,
                            const std::vector<SertifikaKaydi>& after, const Switches& switches,
                            const QDateTime& local_now, const CertificateTexts& texts) {
    // One moment serves both sides, so a difference comes from the rows and not from time passing
    // between two readings.
    const Moment now = moment_of(local_now);
    ReminderChange out;
    const RowsById old_rows = by_record(before);
    const RowsById new_rows = by_record(after);
    const qint64 seconds = now.seconds;
    for (const hizmetTablosu& kayit : records) {
        if (kayit.hizmettur != 1)
            continue;
        const std::vector<SertifikaKaydi> now_rows = certificates_of(kayit, rows_for(new_rows, kayit.ID));
        // A record whose nearest date is the same keeps its reminders untouched, so a batch that
        // only confirms known dates yields no changes.
        if (!nearest_moved(certificates_of(kayit, rows_for(old_rows, kayit.ID)), now_rows, seconds))
            continue;
        ReminderChange change = record_reminders(kayit, now_rows, switches, now, texts);
        out.schedule.insert(out.schedule.end(), change.schedule.begin(), change.schedule.end());
        out.cancel.insert(out.cancel.end(), change.cancel.begin(), change.cancel.end());
    }
    return out;
}

CertificateTexts certificate_texts(const std::function<QString(int)>& line, QTime at) {
    CertificateTexts texts;
    texts.title_suffix = line(watch_lines::kReminderTitle);
    // Bodies are consecutive lines counted from 0, while the slots in ids_of count from 1.
    for (int k = 0; k < kCertificateSlots; ++k)
        texts.bodies[static_cast<std::size_t>(k)] = line(watch_lines::kReminderBodies + k);
    texts.time_of_day = at;
    return texts;
}

} // namespace watch
