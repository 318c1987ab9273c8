/*
 * Writes batches of changed day counts to manager.db on a connection opened for each batch, by
 * default on a separate thread. write() gathers days in the waiting list, and start_next() moves
 * the whole list into one piece of work when none is running. The work leaves its outcome in the
 * shared state, where take_finished() collects it and starts what has gathered since. finish()
 * joins the thread and stores the rest on the calling thread. The mutex guards the outcomes and
 * the running flag, not the waiting list, which the work never touches.
 */
#include "storage/day_writer.h"

#include "storage/change_counter.h"
#include "storage/db_error.h"
#include "storage/statement.h"

#include <mutex>
#include <sqlite3.h>

namespace {

// Long enough for any single write of the window to end; a batch that still finds the file held is
// reported, and the next evaluation counts those days again.
constexpr int kBusyTimeoutMs = 5000;

void execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error); rc != SQLITE_OK) {
        const std::string text = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        // The low byte is the primary code, which the waits() tests compare: 517
        // (SQLITE_BUSY_SNAPSHOT) & 0xFF is 5, SQLITE_BUSY.
        throw DbError(text, rc & 0xFF);
    }
}

DayWriter::Outcome store(const QByteArray& path, const std::vector<veritabani::GunYazimi>& days) {
    DayWriter::Outcome outcome;
    sqlite3* db = nullptr;
    // Never SQLITE_OPEN_CREATE: a file that is gone is not made anew here.
    const int rc =
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw DbError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc & 0xFF);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Takes the write lock at once, so a held file is met here, before a row is touched.
        execute(db, "BEGIN IMMEDIATE");
        // Held for writing from here on: no other commit can move the counter until ours.
        outcome.counter = change_counter(db);
        try {
            Statement update(
                db, "UPDATE hizmetler SET kalangunsayisi = ?1 WHERE ID = ?2 AND kalangunsayisi = ?3");
            for (const veritabani::GunYazimi& g : days) {
                StatementUse use(update);
                // For a change from 30 to 29, a record saved since with 45 matches no row, and
                // sqlite3_changes adds 0.
                use->bind(1, g.yeni).bind(2, g.ID).bind(3, g.eski).run();
                outcome.written += sqlite3_changes(db);
            }
            execute(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const DbError& e) {
        // Replaces the whole outcome: the rows counted so far were rolled back, so `written`
        // returns to 0.
        outcome = {0, std::nullopt, QString::fromUtf8(e.what()), e.code()};
    }
    sqlite3_close(db);
    return outcome;
}

} // namespace

struct DayWriter::Shared {
    std::mutex mutex;
    std::vector<Outcome> finished;
    bool running = false;
};

DayWriter::DayWriter(const QString& folder) : folder_(folder), shared_(std::make_shared<Shared>()) {}

DayWriter::~DayWriter() {
    if (thread_.joinable())
        thread_.join();
}

void DayWriter::write(std::vector<veritabani::GunYazimi> days) {
    if (days.empty())
        return;
    // Batches handed over while one is running join into a single transaction with one outcome.
    waiting_.insert(waiting_.end(), days.begin(), days.end());
    start_next();
}

bool DayWriter::busy() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->running || !waiting_.empty();
}

void DayWriter::start_next() {
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->running || waiting_.empty())
            return;
        shared_->running = true;
    }
    if (thread_.joinable())
        thread_.join(); // it has ended: `running` was false
    auto work = [shared = shared_, path = (folder_ + QStringLiteral("/manager.db")).toUtf8(),
                 days = std::exchange(waiting_, {})] {
        Outcome outcome = store(path, days);
        const std::lock_guard lock(shared->mutex);
        // Outcome and flag change under one lock, so whoever sees `running` false can also find
        // the outcome.
        shared->finished.push_back(std::move(outcome));
        shared->running = false;
    };
    if (runner_)
        runner_(std::move(work));
    else
        thread_ = std::thread(std::move(work));
}

std::vector<DayWriter::Outcome> DayWriter::take() {
    const std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->finished, {});
}

std::vector<DayWriter::Outcome> DayWriter::take_finished() {
    std::vector<Outcome> finished = take();
    start_next();
    return finished;
}

std::vector<DayWriter::Outcome> DayWriter::finish() {
    if (thread_.joinable())
        thread_.join();
    // Taken before the waiting days are stored, which keeps the outcomes oldest first.
    std::vector<Outcome> finished = take();
    if (!waiting_.empty())
        finished.push_back(
            store((folder_ + QStringLiteral("/manager.db")).toUtf8(), std::exchange(waiting_, {})));
    return finished;
}
