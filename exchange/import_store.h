#pragma once

#include "exchange/record_csv.h"
#include "storage/veritabani.h"

#include <QDate>
#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

namespace exchange {

// Readies an imported record for storing: the days left counted from `today` (0 once lapsed), and the
// reminders it asked for cut by the lead-time rule. A record with 3 days or fewer left keeps none, as
// no add flow schedules a reminder that close to the expiry.
void settle(hizmetTablosu& kayit, QDate today);

// Stores the records of an import in one transaction, a step at a time so that the window can show
// frames and its progress between steps. Each record is written with the identifiers of its reminders
// (made at `now`), so that the reminders can be scheduled from the records alone, whenever that
// happens. Nothing stays unless `finish` commits: a failed step or a writer dropped unfinished rolls
// every record back. What else is written on the connection meanwhile joins that transaction (another
// transaction cannot begin until it ends). Throws DbError when the transaction cannot begin.
class ImportWriter {
public:
    ImportWriter(veritabani& db, const std::vector<hizmetTablosu>& kayitlar, QDateTime now);
    ~ImportWriter();
    ImportWriter(const ImportWriter&) = delete;
    ImportWriter& operator=(const ImportWriter&) = delete;

    // Writes up to `count` more records; false once a write has failed (logged, all rolled back).
    bool step(std::size_t count);
    std::size_t written() const { return ids_.size(); }
    bool done() const { return ids_.size() == kayitlar_.size(); }
    // Commits once every record is written: the new records' IDs, in order; nothing when it failed.
    std::optional<std::vector<int>> finish();

private:
    bool fail();

    veritabani& db_;
    const std::vector<hizmetTablosu>& kayitlar_;
    QDateTime now_;
    std::unique_ptr<veritabani::Transaction> transaction_;
    std::vector<int> ids_;
    bool failed_ = false;
};

// Every record in one step of an ImportWriter: the new IDs, or nothing (and nothing of them stays).
std::optional<std::vector<int>> store_all(veritabani& db, const std::vector<hizmetTablosu>& kayitlar,
                                          const QDateTime& now);

} // namespace exchange
