#pragma once

#include "exchange/record_csv.h"

#include <QDate>
#include <optional>
#include <vector>

class veritabani;

namespace exchange {

// Readies an imported record for storing: the days left counted from `today` (0 once lapsed), and the
// reminders it asked for cut by the lead-time rule. A record with 3 days or fewer left keeps none, as
// no add flow schedules a reminder that close to the expiry.
void settle(hizmetTablosu& kayit, QDate today);

// Stores every record in one transaction. The new records' IDs, in order; nothing when a write
// failed, and then nothing of them stays.
std::optional<std::vector<int>> store_all(veritabani& db, const std::vector<hizmetTablosu>& kayitlar);

} // namespace exchange
