#pragma once

#include "storage/veritabani.h"
#include "tracking/reminder_reconcile.h"
#include "watch/certificate_rules.h"

#include <functional>
#include <vector>

// Which certificate reminders the records call for: all of them when the reminders are brought in
// line with the records, and what a day's checks change of them.
namespace watch {

using Switches = std::vector<veritabani::SertifikaAnahtari>;

// Whether the record's certificate reminders are on: unless the user switched them off.
bool reminders_on(const hizmetTablosu& kayit, const Switches& switches);

// The reminders every domain record with its switch on should hold at `now`, for the certificate of
// its that ends first, and the identifiers of those records (a shown reminder of theirs stays).
reminders::Derived wanted_reminders(const std::vector<hizmetTablosu>& records,
                                    const std::vector<SertifikaKaydi>& rows, const Switches& switches,
                                    const QDateTime& now, const CertificateTexts& texts);

// The reminders of one record anew: those still to come scheduled, and every other identifier of the
// record cancelled (all of them when its switch is off or no certificate is left to remind of).
struct ReminderChange {
    std::vector<platform::Notification> schedule;
    std::vector<std::int32_t> cancel;
};
ReminderChange record_reminders(const hizmetTablosu& kayit, const std::vector<SertifikaKaydi>& rows,
                                const Switches& switches, const Moment& now, const CertificateTexts& texts);

// Whether the record's certificate that ends first ends at another time after a check (a renewal, or
// one found for the first time or gone): its reminders are then made anew.
bool nearest_moved(const std::vector<SertifikaKaydi>& before, const std::vector<SertifikaKaydi>& after,
                   qint64 now);

// What a commit of checks changes of the reminders (`before` and `after` every row kept): the
// reminders anew of each domain record whose certificate that ends first moved, and nothing of the rest.
ReminderChange after_checks(const RecordList& records, const std::vector<SertifikaKaydi>& before,
                            const std::vector<SertifikaKaydi>& after, const Switches& switches,
                            const QDateTime& now, const CertificateTexts& texts);

// What the reminders say in the language whose lines `line` gives, shown at `at`.
CertificateTexts certificate_texts(const std::function<QString(int)>& line, QTime at);

} // namespace watch
