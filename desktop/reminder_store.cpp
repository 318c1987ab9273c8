/*
 * Keeps reminders and notification channels in an SQLite file through statements prepared once in
 * the constructor and reused by the methods. A reminder starts pending; `due` lists it, `claim`
 * flips its `shown` flag, and `record_shown` then attaches the desktop's identifier, while
 * `release` makes it pending again. Writes that must first learn what is on screen read that
 * identifier and change the row inside one Transaction. The rest are single statements, except
 * `some`, which groups its range reads in a read transaction. Rows are decoded by column position,
 * so the SQL texts and the readers must change together.
 */
#include "desktop/reminder_store.h"

#include "storage/db_error.h"
#include "storage/statement.h"

#include <QDir>
#include <algorithm>
#include <sqlite3.h>

namespace {

// `fire_local` holds the fixed-width key, so comparing text compares times. The partial index
// covers pending rows alone, so reminders already shown do not slow the search for due ones.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS reminders(
  id INTEGER PRIMARY KEY,
  fire_local TEXT NOT NULL,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  channel TEXT NOT NULL,
  resident INTEGER NOT NULL,
  shown INTEGER NOT NULL DEFAULT 0,
  desktop_id INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS reminders_pending ON reminders(fire_local) WHERE shown = 0;
CREATE TABLE IF NOT EXISTS channels(
  id TEXT PRIMARY KEY,
  importance INTEGER NOT NULL,
  bypass_dnd INTEGER NOT NULL);
)";

// The order is a contract: `read_reminder` takes these as columns 0 to 5, `insert` binds them as
// ?1 to ?6, and queries that append `shown, desktop_id` are read at 6 and 7.
constexpr const char* kColumns = "id, fire_local, title, body, channel, resident";

StoredReminder read_reminder(const Statement& s) {
    return {s.column_int(0),  s.column_text(1), s.column_text(2),
            s.column_text(3), s.column_text(4), s.column_int(5) != 0};
}

// The desktop's identifiers are unsigned 32-bit; they are kept in a signed column bit for bit.
int as_column(std::uint32_t desktop_id) {
    // For example 3000000000 is stored as -1294967296, and `from_column` turns it back into
    // 3000000000. Lookups by desktop identifier must convert the same way or they would not match.
    return static_cast<int>(desktop_id);
}
std::uint32_t from_column(int value) {
    return static_cast<std::uint32_t>(value);
}

std::unique_ptr<Statement> prepare(sqlite3* db, const std::string& sql) {
    return std::make_unique<Statement>(db, sql.c_str());
}

} // namespace

ReminderStore::ReminderStore(const QString& folder) {
    const QByteArray path = QDir(folder).filePath(QString::fromLatin1(kFileName)).toUtf8();
    // NOMUTEX leaves out SQLite's own locking of the connection, so a store must not be used by
    // two threads at once.
    const int rc = sqlite3_open_v2(path.constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; the message belongs to it and
        // is copied before the close.
        const std::string error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        throw DbError(error);
    }
    try {
        // The window and a timer's --deliver-due may write at the same moment: wait for each other
        // briefly instead of failing, and let readers go on while one writes.
        sqlite3_busy_timeout(db_, 2000);
        execute("PRAGMA journal_mode = WAL");
        // In WAL mode FULL syncs the journal at each commit, so a committed claim or change
        // survives a power cut.
        execute("PRAGMA synchronous = FULL");
        // A negative size counts KiB: 16384 KiB is a 16 MiB page cache.
        execute("PRAGMA cache_size = -16384");
        // Must precede the prepares below, which fail on tables that do not exist yet.
        execute(kSchema);
        const std::string columns = kColumns;
        // `shown` and `desktop_id` are not listed, so a replaced row falls back to their default 0
        // and is pending again.
        insert_ =
            prepare(db_, "INSERT OR REPLACE INTO reminders(" + columns + ") VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        delete_ = prepare(db_, "DELETE FROM reminders WHERE id = ?1");
        select_one_ = prepare(db_, "SELECT " + columns + ", shown, desktop_id FROM reminders WHERE id = ?1");
        due_ =
            prepare(db_, "SELECT " + columns +
                             " FROM reminders WHERE shown = 0 AND fire_local <= ?1 ORDER BY fire_local, id");
        next_ = prepare(db_, "SELECT MIN(fire_local) FROM reminders WHERE shown = 0");
        // The `shown = 0` condition settles the race: of two processes claiming the same reminder,
        // the second finds no row to change.
        claim_ = prepare(db_, "UPDATE reminders SET shown = 1, desktop_id = 0 WHERE id = ?1 AND shown = 0");
        shown_ = prepare(db_, "UPDATE reminders SET desktop_id = ?2 WHERE id = ?1 AND shown = 1");
        release_ = prepare(db_, "UPDATE reminders SET shown = 0, desktop_id = 0 WHERE id = ?1 AND shown = 1");
        forget_ = prepare(db_, "UPDATE reminders SET desktop_id = 0 WHERE desktop_id = ?1 AND shown = 1");
        // Put at every start: a channel kept as it is writes nothing, so a start syncs no disk for it.
        put_channel_ =
            prepare(db_, "INSERT INTO channels(id, importance, bypass_dnd) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(id) DO UPDATE SET importance = excluded.importance, "
                         "bypass_dnd = excluded.bypass_dnd WHERE importance IS NOT excluded.importance "
                         "OR bypass_dnd IS NOT excluded.bypass_dnd");
        channel_ = prepare(db_, "SELECT importance, bypass_dnd FROM channels WHERE id = ?1");
        all_ = prepare(db_, "SELECT " + columns + ", shown, desktop_id FROM reminders ORDER BY id");
        ids_ = prepare(db_, "SELECT id FROM reminders ORDER BY id");
        range_ = prepare(db_, "SELECT " + columns +
                                  ", shown, desktop_id FROM reminders WHERE id BETWEEN ?1 AND ?2");
    } catch (...) {
        // The destructor does not run when a constructor throws. Statements prepared so far are
        // still alive here, so close_v2 is needed: it puts off the real close until the last one
        // is finalized.
        sqlite3_close_v2(db_);
        throw;
    }
}

ReminderStore::~ReminderStore() {
    // Members would outlive this body, and sqlite3_close refuses a connection with unfinalized
    // statements, so they are destroyed first. A new statement member must join this list.
    for (auto* statement : {&insert_, &delete_, &select_one_, &due_, &next_, &claim_, &shown_, &release_,
                            &forget_, &put_channel_, &channel_, &all_, &ids_, &range_})
        statement->reset();
    sqlite3_close(db_);
}

void ReminderStore::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw DbError(message);
    }
}

namespace {

// Rolls back unless committed, so that an error halfway leaves the file as it was.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {
        // IMMEDIATE takes the write lock before the read, so no other process changes the row between.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(sqlite3_errmsg(db_));
    }
    ~Transaction() {
        if (open_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(sqlite3_errmsg(db_));
        // Reached only after COMMIT succeeds; when it fails, the destructor still rolls back.
        open_ = false;
    }

private:
    sqlite3* db_;
    bool open_ = true;
};

} // namespace

// Answers 0 for a missing row, a pending one, and one claimed without a recorded identifier. Call
// it before replacing or deleting the row, which wipes the identifier.
std::uint32_t ReminderStore::shown_desktop_id(std::int32_t id) {
    StatementUse s(*select_one_);
    s->bind(1, id);
    if (!s->step() || s->column_int(6) == 0)
        return 0;
    return from_column(s->column_int(7));
}

// Opens no transaction of its own; `put` and `change` hold one around it.
void ReminderStore::insert(const StoredReminder& reminder) {
    StatementUse s(*insert_);
    s->bind(1, reminder.id)
        .bind(2, reminder.fire_key)
        .bind(3, reminder.title)
        .bind(4, reminder.text)
        .bind(5, reminder.channel)
        .bind(6, reminder.resident ? 1 : 0)
        .run();
}

std::uint32_t ReminderStore::put(const StoredReminder& reminder) {
    Transaction transaction(db_);
    const std::uint32_t replaced = shown_desktop_id(reminder.id);
    insert(reminder);
    transaction.commit();
    return replaced;
}

std::vector<std::uint32_t> ReminderStore::change(const std::vector<StoredReminder>& put,
                                                 const std::vector<std::int32_t>& remove) {
    std::vector<std::uint32_t> on_screen;
    Transaction transaction(db_);
    // Removals go first, so an identifier in both lists ends up stored. Its notification is
    // reported once: by the time the second loop looks, the old row is gone.
    for (std::int32_t id : remove) {
        if (const std::uint32_t shown = shown_desktop_id(id); shown != 0)
            on_screen.push_back(shown);
        StatementUse s(*delete_);
        s->bind(1, id).run();
    }
    for (const StoredReminder& reminder : put) {
        if (const std::uint32_t shown = shown_desktop_id(reminder.id); shown != 0)
            on_screen.push_back(shown);
        insert(reminder);
    }
    transaction.commit();
    return on_screen;
}

std::vector<ReminderStore::Entry> ReminderStore::all() {
    std::vector<Entry> result;
    StatementUse s(*all_);
    while (s->step())
        result.push_back({read_reminder(*s), s->column_int(6) != 0, from_column(s->column_int(7))});
    return result;
}

std::vector<ReminderStore::Entry> ReminderStore::some(std::vector<std::int32_t> ids) {
    // The identifiers of neighbouring records lie close together: each run of them is one range read,
    // and the few rows between that were not asked for are left out.
    constexpr std::int64_t kGap = 64;
    // Sorting makes the runs possible and serves the binary search. With 3, 10, 74 and 200 the
    // steps are 7, 64 and 126, giving the ranges 3 to 74 and 200 to 200; a stored 5 is read but
    // dropped. A repeated identifier yields one entry.
    std::ranges::sort(ids);
    std::vector<Entry> result;
    // One read transaction: the reads see one state of the file and take its lock once.
    execute("BEGIN");
    try {
        for (std::size_t from = 0; from < ids.size();) {
            std::size_t to = from + 1;
            // The difference is taken in 64 bits, since a negative and a large positive identifier
            // can lie further apart than 32 bits hold.
            while (to < ids.size() && std::int64_t{ids[to]} - ids[to - 1] <= kGap)
                ++to;
            StatementUse s(*range_);
            s->bind(1, ids[from]).bind(2, ids[to - 1]);
            while (s->step())
                if (std::ranges::binary_search(ids.begin() + static_cast<std::ptrdiff_t>(from),
                                               ids.begin() + static_cast<std::ptrdiff_t>(to),
                                               s->column_int(0)))
                    result.push_back(
                        {read_reminder(*s), s->column_int(6) != 0, from_column(s->column_int(7))});
            from = to;
        }
    } catch (...) {
        // Without this the connection would stay inside the transaction and the next BEGIN would
        // fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    execute("COMMIT");
    return result;
}

std::vector<std::int32_t> ReminderStore::ids() {
    std::vector<std::int32_t> result;
    StatementUse s(*ids_);
    while (s->step())
        result.push_back(s->column_int(0));
    return result;
}

std::uint32_t ReminderStore::remove(std::int32_t id) {
    Transaction transaction(db_);
    const std::uint32_t removed = shown_desktop_id(id);
    StatementUse s(*delete_);
    s->bind(1, id).run();
    transaction.commit();
    return removed;
}

// Listing takes nothing: another process may get the same rows, so each must be won with `claim`
// before it is shown.
std::vector<StoredReminder> ReminderStore::due(const QString& now_key) {
    std::vector<StoredReminder> result;
    StatementUse s(*due_);
    s->bind(1, now_key);
    while (s->step())
        result.push_back(read_reminder(*s));
    return result;
}

std::optional<QString> ReminderStore::next_key() {
    StatementUse s(*next_);
    // MIN over no rows still returns one row, holding NULL, so the empty text is what tells that
    // nothing is pending.
    if (!s->step() || s->column_utf8(0).empty())
        return std::nullopt;
    return s->column_text(0);
}

bool ReminderStore::claim(std::int32_t id) {
    StatementUse s(*claim_);
    s->bind(1, id).run();
    // Counts the rows changed by the update just run: 0 when the reminder is gone or already
    // shown.
    return sqlite3_changes(db_) == 1;
}

bool ReminderStore::record_shown(std::int32_t id, std::uint32_t desktop_id) {
    StatementUse s(*shown_);
    s->bind(1, id).bind(2, as_column(desktop_id)).run();
    // Also false when `put` replaced the reminder after the claim, because the new row is pending.
    // The notification just shown then has no row that remembers it.
    return sqlite3_changes(db_) == 1;
}

void ReminderStore::release(std::int32_t id) {
    StatementUse s(*release_);
    s->bind(1, id).run();
}

// The row stays shown, so it does not become due again; a later `put` or `remove` answers 0 for
// it.
void ReminderStore::forget_desktop_id(std::uint32_t desktop_id) {
    StatementUse s(*forget_);
    s->bind(1, as_column(desktop_id)).run();
}

void ReminderStore::put_channel(const platform::NotificationChannel& channel) {
    StatementUse s(*put_channel_);
    s->bind(1, channel.id)
        .bind(2, static_cast<int>(channel.importance))
        .bind(3, channel.bypass_do_not_disturb ? 1 : 0)
        .run();
}

std::optional<platform::NotificationChannel> ReminderStore::channel(const QString& id) {
    StatementUse s(*channel_);
    s->bind(1, id);
    if (!s->step())
        return std::nullopt;
    platform::NotificationChannel channel;
    channel.id = id;
    // The number is the enumerator's value as `put_channel` wrote it, so renumbering the
    // enumeration would change the meaning of stored channels.
    channel.importance = static_cast<platform::NotificationChannel::Importance>(s->column_int(0));
    channel.bypass_do_not_disturb = s->column_int(1) != 0;
    return channel;
}

std::optional<ReminderStore::Entry> ReminderStore::find(std::int32_t id) {
    StatementUse s(*select_one_);
    s->bind(1, id);
    if (!s->step())
        return std::nullopt;
    return Entry{read_reminder(*s), s->column_int(6) != 0, from_column(s->column_int(7))};
}
