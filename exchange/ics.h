#pragma once

#include "storage/hizmet_tablosu.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// The expiries as an iCalendar file: one all-day event per record on its expiry date, with an alarm
// for each reminder that is on, at 10:00 on the day the reminder fires.
namespace exchange {

// A record's event keeps one UID for as long as the record keeps its kind and name (names are unique,
// letter case aside), so that a calendar importing a newer file updates the event instead of adding
// another; also after the records were exported and imported into another database.
QString event_uid(const hizmetTablosu& record);

// `stamp`: when the file is made (DTSTAMP). Records whose expiry is no date are left out.
QByteArray expiry_calendar(const std::vector<hizmetTablosu>& records, const QDateTime& stamp);

} // namespace exchange
