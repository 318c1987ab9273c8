#pragma once

#include "exchange/record_csv.h"
#include "storage/veritabani.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

namespace exchange {

// Readies an imported record for storing: the days left counted from `today` (0 once lapsed), and the
// reminders it asked for cut by the lead-time rule. A record with 3 days or fewer left keeps none, as
// no add flow schedules a reminder that close to the expiry.
void settle(hizmetTablosu& kayit, QDate today);

// Stores the records of an import in one transaction, a step at a time so that the window can show
// frames and its progress between steps. The records are asked for one at a time by their place in
// the import (a large import reads each again from its file just then), so that they are never all in
// memory. Each record is written with the identifiers of its reminders (made at `now`), so that the
// reminders can be scheduled from the records alone, whenever that happens. Nothing stays unless
// `finish` commits: a failed step or a writer dropped unfinished rolls every record back. What else is
// written on the connection meanwhile joins that transaction (another transaction cannot begin until
// it ends). Throws DbError when the transaction cannot begin.
class ImportWriter {
public:
    using Record = std::function<hizmetTablosu(std::size_t index)>;
    ImportWriter(veritabani& db, std::size_t count, Record record, QDateTime now);
    ~ImportWriter();
    ImportWriter(const ImportWriter&) = delete;
    ImportWriter& operator=(const ImportWriter&) = delete;

    // Writes up to `count` more records; false once a write has failed (logged, all rolled back).
    bool step(std::size_t count);
    std::size_t written() const { return written_; }
    bool done() const { return written_ == count_; }
    // Commits once every record is written; false when it failed (nothing of it stays).
    bool finish();

private:
    bool fail();

    veritabani& db_;
    std::size_t count_;
    Record record_;
    QDateTime now_;
    std::unique_ptr<veritabani::Transaction> transaction_;
    std::size_t written_ = 0;
    bool failed_ = false;
};

// Every record in one step of an ImportWriter; false when nothing of them stays.
bool store_all(veritabani& db, const std::vector<hizmetTablosu>& kayitlar, const QDateTime& now);

} // namespace exchange
