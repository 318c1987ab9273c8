#pragma once

#include "channels/delivery_ledger.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace channels {

// The line that names the reminders a channel has not sent for a day, in the words `line` gives;
// empty when there are none.
QString late_text(const std::vector<DeliveryLedger::Late>& late, const std::function<QString(int)>& line);
// The same read from the data folder's store, for the next desktop notification; empty also when the
// store cannot be read (a notification is no place for that error).
QString late_notice(const QString& folder, const QDateTime& now, const std::function<QString(int)>& line);

} // namespace channels
