/*
 * Keeps one row for each reminder, fire time and channel, and moves it between waiting, sending,
 * sent and refused with prepared SQL. A channel must first be followed, because the query for due
 * reminders joins its start row. A caller then takes the due reminders, claims each one, and
 * reports the outcome as confirmed, failed or refused. The database file is the only state shared
 * between processes, so the conditions inside the statements, not checks in C++, settle who sends.
 * Fire times are compared as local wall-clock text and retry times as UTC text.
 */
#include "channels/delivery_ledger.h"

#include "storage/db_error.h"
#include "storage/statement.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace channels {

namespace {

// Run at every opening, hence IF NOT EXISTS. The fire time is part of the primary key, so a
// reminder moved to another time finds no row and starts anew.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS deliveries(
  reminder_id INTEGER NOT NULL,
  fire_local TEXT NOT NULL,
  channel TEXT NOT NULL,
  state INTEGER NOT NULL,
  tries INTEGER NOT NULL,
  first_try TEXT NOT NULL,
  next_try TEXT NOT NULL,
  last_error TEXT NOT NULL DEFAULT '',
  refused_for TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(reminder_id, fire_local, channel));
CREATE TABLE IF NOT EXISTS channel_starts(
  channel TEXT PRIMARY KEY,
  since TEXT NOT NULL,
  digest_day TEXT NOT NULL DEFAULT '');
)";

// These numbers are stored in the file and written out as digits in the statements below, so
// changing one means changing the SQL and the existing rows too. A claim leads to 1; from there a
// row goes to 2, back to 0, or to 3, and lifting a refusal returns 3 to 0.
enum State { kWaiting = 0, kSending = 1, kSent = 2, kRefused = 3 };

// The reminder store keys its reminders by the local wall clock in this form.
QString wall_key(const QDateTime& moment) {
    // Fixed-width fields from year to second make text order the same as time order, which the SQL
    // comparisons rely on.
    return moment.toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
}

// Retry times are moments, kept in UTC so that they compare as text across time-zone changes.
QString utc_key(const QDateTime& moment) {
    return moment.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_s);
}

void execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is copied before sqlite3_free releases it, since the exception outlives
        // SQLite's buffer.
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw DbError(message, sqlite3_errcode(db));
    }
}

bool has_reminders_table(sqlite3* db) {
    Statement s(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'reminders'");
    return s.step();
}

bool has_refusal_column(sqlite3* db) {
    Statement s(db, "SELECT 1 FROM pragma_table_info('deliveries') WHERE name = 'refused_for'");
    return s.step();
}

// A ledger made before refusals were kept gains their column; runs that open it at the same time
// take turns, so only one adds it.
void add_refusal_column(sqlite3* db) {
    // Checked once without a lock, so that the usual opening takes no write lock, and again after
    // BEGIN IMMEDIATE, because another process may have added the column in between.
    if (has_refusal_column(db))
        return;
    execute(db, "BEGIN IMMEDIATE");
    try {
        if (!has_refusal_column(db))
            execute(db, "ALTER TABLE deliveries ADD COLUMN refused_for TEXT NOT NULL DEFAULT ''");
        execute(db, "COMMIT");
    } catch (...) {
        // Called directly and its result ignored: a throw from `execute` here would replace the
        // error that caused the rollback.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

std::unique_ptr<DeliveryLedger> DeliveryLedger::open(const QString& folder) {
    const QString path = QDir(folder).filePath(u"reminders.db"_s);
    if (!QFile::exists(path))
        return nullptr;
    sqlite3* db = nullptr;
    if (const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails. It carries the message and must
        // still be closed; it is null only when none could be allocated.
        const std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw DbError(error, rc);
    }
    try {
        // The window, timers and the desktop's scheduler write here too: wait for each other.
        sqlite3_busy_timeout(db, 5000);
        // Tested before the schema is run, so a database without the reminders table is left as it
        // was found.
        if (!has_reminders_table(db)) {
            sqlite3_close(db);
            return nullptr;
        }
        execute(db, kSchema);
        add_refusal_column(db);
        return std::unique_ptr<DeliveryLedger>(new DeliveryLedger(db));
    } catch (...) {
        // When the constructor throws, the destructor does not run, so the connection is closed
        // here.
        sqlite3_close_v2(db);
        throw;
    }
}

DeliveryLedger::DeliveryLedger(sqlite3* db) : db_(db) {
    auto prepare = [db](const char* sql) { return std::make_unique<Statement>(db, sql); };
    // OR IGNORE keeps the first `since`, however often a channel is reported as on.
    follow_ = prepare("INSERT OR IGNORE INTO channel_starts(channel, since) VALUES(?1, ?2)");
    forget_ = prepare("DELETE FROM channel_starts WHERE channel = ?1");
    // A row hides its reminder unless it is waiting and its retry time has come. A row left in
    // state 1 by a crash therefore stays hidden, which is what prevents a second sending.
    due_ =
        prepare("SELECT r.id, r.fire_local, r.title, r.body FROM reminders r, channel_starts c "
                "WHERE c.channel = ?1 AND r.fire_local >= c.since AND r.fire_local <= ?2 "
                "AND NOT EXISTS (SELECT 1 FROM deliveries d WHERE d.reminder_id = r.id "
                "AND d.fire_local = r.fire_local AND d.channel = ?1 AND (d.state != 0 OR d.next_try > ?3)) "
                "ORDER BY r.fire_local, r.id");
    // One statement decides: of processes that race for the same send, exactly one changes the row.
    claim_ =
        prepare("INSERT INTO deliveries(reminder_id, fire_local, channel, state, tries, first_try, next_try) "
                "VALUES(?1, ?2, ?3, 1, 1, ?4, ?4) "
                "ON CONFLICT(reminder_id, fire_local, channel) DO UPDATE SET state = 1, tries = tries + 1 "
                "WHERE state = 0 AND next_try <= ?4");
    confirm_ = prepare("UPDATE deliveries SET state = 2, last_error = '' "
                       "WHERE reminder_id = ?1 AND fire_local = ?2 AND channel = ?3");
    tries_ =
        prepare("SELECT tries FROM deliveries WHERE reminder_id = ?1 AND fire_local = ?2 AND channel = ?3");
    // The test for state 1 means that only a claimed send can go back to waiting; a row already
    // sent is left alone.
    fail_ = prepare("UPDATE deliveries SET state = 0, next_try = ?4, last_error = ?5 "
                    "WHERE reminder_id = ?1 AND fire_local = ?2 AND channel = ?3 AND state = 1");
    refuse_ = prepare("UPDATE deliveries SET state = 3, refused_for = ?4, last_error = ?5 "
                      "WHERE reminder_id = ?1 AND fire_local = ?2 AND channel = ?3 AND state = 1");
    // Tried afresh: the first try under the new settings waits for nothing.
    lift_ = prepare("UPDATE deliveries SET state = 0, tries = 0, next_try = '', refused_for = '' "
                    "WHERE channel = ?1 AND state = 3 AND (?2 = '' OR refused_for != ?2)");
    refusal_ = prepare("SELECT d.last_error FROM deliveries d JOIN reminders r "
                       "ON r.id = d.reminder_id AND r.fire_local = d.fire_local "
                       "WHERE d.channel = ?1 AND d.state = 3 AND d.refused_for = ?2 "
                       "ORDER BY d.rowid DESC LIMIT 1");
    // Only reminders still held count: one whose record was deleted is nobody's loss.
    late_ = prepare("SELECT d.channel, COUNT(*) FROM deliveries d JOIN reminders r "
                    "ON r.id = d.reminder_id AND r.fire_local = d.fire_local "
                    "WHERE d.state != 2 AND d.first_try <= ?1 GROUP BY d.channel ORDER BY d.channel");
    digest_ = prepare("SELECT digest_day FROM channel_starts WHERE channel = ?1");
    set_digest_ = prepare("UPDATE channel_starts SET digest_day = ?2 WHERE channel = ?1");
}

DeliveryLedger::~DeliveryLedger() {
    // This resets the owning pointers, which destroys the statements. sqlite3_close refuses a
    // connection that still has statements, and the members would otherwise outlive this body. A
    // newly added statement belongs in this list too.
    for (auto* s : {&follow_, &forget_, &due_, &claim_, &confirm_, &tries_, &fail_, &refuse_, &lift_,
                    &refusal_, &late_, &digest_, &set_digest_})
        s->reset();
    sqlite3_close(db_);
}

// Doubles once for each try after the first, then caps: 1 gives 60 s, 2 gives 120 s, 9 gives 15360
// s, and 10 would give 30720 s but is cut to 21600 s.
qint64 DeliveryLedger::backoff_s(int tries) {
    qint64 wait = kFirstRetryS;
    for (int k = 1; k < tries && wait < kLongestRetryS; ++k)
        wait *= 2;
    return std::min(wait, kLongestRetryS);
}

// Switched on at 15:20, a channel gets that day's 00:00:00 as its start, so a reminder from 09:00
// the same day is still sent. Switching it off also drops its digest day, but not its delivery
// rows: what was sent stays sent.
void DeliveryLedger::follow(Channel channel, bool on, const QDateTime& now) {
    if (on) {
        StatementUse s(*follow_);
        s->bind(1, channel_key(channel))
            .bind(2, wall_key(QDateTime(now.toLocalTime().date(), QTime(0, 0))))
            .run();
    } else {
        StatementUse s(*forget_);
        s->bind(1, channel_key(channel)).run();
    }
}

std::vector<DueReminder> DeliveryLedger::due(Channel channel, const QDateTime& now) {
    std::vector<DueReminder> result;
    StatementUse s(*due_);
    s->bind(1, channel_key(channel)).bind(2, wall_key(now)).bind(3, utc_key(now));
    while (s->step())
        result.push_back({s->column_int(0), s->column_text(1), s->column_text(2), s->column_text(3)});
    return result;
}

bool DeliveryLedger::claim(Channel channel, const DueReminder& reminder, const QDateTime& now) {
    StatementUse s(*claim_);
    s->bind(1, reminder.id)
        .bind(2, reminder.fire_key)
        .bind(3, channel_key(channel))
        .bind(4, utc_key(now))
        .run();
    // A new row or a waiting one taken over counts as 1 change, a conflict whose condition fails
    // as 0. The count belongs to the latest change on this connection, so nothing may be written
    // in between.
    return sqlite3_changes(db_) == 1;
}

void DeliveryLedger::confirm(Channel channel, const DueReminder& reminder) {
    StatementUse s(*confirm_);
    s->bind(1, reminder.id).bind(2, reminder.fire_key).bind(3, channel_key(channel)).run();
}

void DeliveryLedger::failed(Channel channel, const DueReminder& reminder, const QDateTime& now,
                            const QString& error) {
    // The claim has already counted this attempt, so a first failure reads 1 and waits 60 s. The
    // same 1 stands in if no row is found.
    int tries = 1;
    {
        StatementUse read(*tries_);
        read->bind(1, reminder.id).bind(2, reminder.fire_key).bind(3, channel_key(channel));
        if (read->step())
            tries = read->column_int(0);
    }
    StatementUse s(*fail_);
    s->bind(1, reminder.id)
        .bind(2, reminder.fire_key)
        .bind(3, channel_key(channel))
        .bind(4, utc_key(now.addSecs(backoff_s(tries))))
        .bind(5, error)
        .run();
}

// The mark is stored with the row so that `lift_refusals` can later tell whether the settings have
// changed since.
void DeliveryLedger::refused(Channel channel, const DueReminder& reminder, const QString& mark,
                             const QString& reply) {
    StatementUse s(*refuse_);
    s->bind(1, reminder.id)
        .bind(2, reminder.fire_key)
        .bind(3, channel_key(channel))
        .bind(4, mark)
        .bind(5, reply)
        .run();
}

void DeliveryLedger::lift_refusals(Channel channel, const QString& mark) {
    StatementUse s(*lift_);
    s->bind(1, channel_key(channel)).bind(2, mark).run();
}

std::optional<QString> DeliveryLedger::refusal(Channel channel, const QString& mark) {
    StatementUse s(*refusal_);
    s->bind(1, channel_key(channel)).bind(2, mark);
    if (!s->step())
        return std::nullopt;
    return s->column_text(0);
}

std::vector<DeliveryLedger::Late> DeliveryLedger::late(const QDateTime& now) {
    std::vector<Late> result;
    StatementUse s(*late_);
    // Counts rows first tried at least 24 hours ago that are not sent, whether waiting, claimed or
    // refused. Retries do not restart that clock.
    s->bind(1, utc_key(now.addSecs(-kLateAfterS)));
    while (s->step())
        result.push_back({s->column_text(0) == u"mail" ? Channel::Mail : Channel::Hook, s->column_int(1)});
    return result;
}

QString DeliveryLedger::digest_day(Channel channel) {
    StatementUse s(*digest_);
    s->bind(1, channel_key(channel));
    // Empty both for a channel that has sent no digest and for one that is not followed.
    return s->step() ? s->column_text(0) : QString();
}

// Only updates an existing start row: for a channel that is not followed, nothing is stored.
void DeliveryLedger::set_digest_day(Channel channel, const QString& day) {
    StatementUse s(*set_digest_);
    s->bind(1, channel_key(channel)).bind(2, day).run();
}

} // namespace channels
