#pragma once

#include "exchange/record_csv.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

class veritabani;

namespace exchange {

// Readies an imported record for storing: the days left counted from `today` (0 once lapsed), and the
// reminders it asked for cut by the lead-time rule. A record with 3 days or fewer left keeps none, as
// no add flow schedules a reminder that close to the expiry.
void settle(hizmetTablosu& kayit, QDate today);

// Stores every record in one transaction, each with the identifiers of its reminders (made at `now`)
// so that the reminders can be scheduled from the records alone, whenever that happens. The new
// records' IDs, in order; nothing when a write failed, and then nothing of them stays. `progress` is
// told how many records are written so far, now and then.
std::optional<std::vector<int>> store_all(veritabani& db, const std::vector<hizmetTablosu>& kayitlar,
                                          const QDateTime& now,
                                          const std::function<void(std::size_t)>& progress = {});

} // namespace exchange
