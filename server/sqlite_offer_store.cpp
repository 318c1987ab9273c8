/*
 * Keeps offers, their owners' salted hashes and their proofs in the SQLite file market.db. Writes
 * and short reads go through db_ under mutex_; the whole list is read through reader_ under
 * read_mutex_. Both connections are opened without SQLite's own locking, so each use has to hold
 * its mutex. Statements are prepared once in the constructor and reused, with a Use resetting them
 * after each call. Triggers raise a version number in the same transaction as the change, and
 * change_counter() reads it. Errors leave as StoreError through fail().
 */
#include "sqlite_offer_store.h"

#include <sqlite3.h>
#include <string>

namespace vade::server {
namespace {

// Run at each start, so each statement has to do nothing when its object is already there; the
// ignored insert keeps the counter's value over a restart. AUTOINCREMENT never gives out an id
// twice, so an id a caller still holds cannot come to mean a newer offer. The CHECK keeps
// market_version to one row. The proofs trigger fires whenever dogrulama is set on an existing
// row, even to the value it had.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS offers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  domain TEXT NOT NULL,
  uzanti TEXT NOT NULL,
  domain_key TEXT NOT NULL,
  uzanti_key TEXT NOT NULL,
  kategori INTEGER NOT NULL,
  fiyat TEXT NOT NULL,
  iletisim TEXT NOT NULL,
  neden INTEGER NOT NULL DEFAULT 0,
  owner_salt TEXT NOT NULL,
  owner_hash TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  UNIQUE (domain_key, uzanti_key)
);
CREATE TABLE IF NOT EXISTS market_version (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  version INTEGER NOT NULL
);
INSERT OR IGNORE INTO market_version (id, version) VALUES (1, 0);
CREATE TABLE IF NOT EXISTS proofs (
  offer_id INTEGER PRIMARY KEY REFERENCES offers (id) ON DELETE CASCADE,
  kanit TEXT NOT NULL,
  dogrulama INTEGER NOT NULL,
  missing_since INTEGER
);
CREATE TRIGGER IF NOT EXISTS proofs_changed AFTER UPDATE OF dogrulama ON proofs
BEGIN UPDATE market_version SET version = version + 1; END;
CREATE TRIGGER IF NOT EXISTS offers_inserted AFTER INSERT ON offers
BEGIN UPDATE market_version SET version = version + 1; END;
CREATE TRIGGER IF NOT EXISTS offers_deleted AFTER DELETE ON offers
BEGIN UPDATE market_version SET version = version + 1; END;
)sql";

// Resets a statement on every way out of the scope that used it.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        // A read left unfinished would keep its snapshot open and hold back the copying of the
        // write-ahead log.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* statement_;
};

void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may end before the statement
    // runs. Parameters count from 1, while result columns count from 0.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string column_text(sqlite3_stmt* statement, int index) {
    // The text is asked for before its size: sqlite3_column_bytes then gives the length of that
    // same UTF-8 form. NULL becomes an empty string.
    const auto* text = sqlite3_column_text(statement, index);
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
}

} // namespace

void SqliteOfferStore::ConnectionDeleter::operator()(sqlite3* db) const {
    // The v2 close puts off the real close until the last statement is finalized, so the order in
    // which statements and connections are destroyed does not matter.
    sqlite3_close_v2(db);
}
void SqliteOfferStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteOfferStore::SqliteOfferStore(const std::filesystem::path& data_dir) {
    std::error_code error;
    std::filesystem::create_directories(data_dir, error);
    if (error)
        throw StoreError("cannot create the data folder: " + error.message());
    const std::string file = (data_dir / "market.db").string();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the result is checked: a failed open usually still gives a handle, which holds
    // the error message and has to be closed.
    db_.reset(raw);
    if (rc != SQLITE_OK)
        fail("cannot open market.db");
    // Another connection's lock is waited for up to five seconds before a call fails as busy.
    sqlite3_busy_timeout(db_.get(), 5000);
    // A proof goes with its offer.
    if (sqlite3_exec(db_.get(), "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("PRAGMA foreign_keys=ON");
    // WAL lets readers of other processes go on while one writes; FULL makes an answered "1" survive
    // a power cut, not only a killed process.
    // The write-ahead log is copied back into the file by the list's reader, not by a writer's commit,
    // which would then wait for it (see list()).
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA wal_autocheckpoint=0"}) {
        if (sqlite3_exec(db_.get(), pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(pragma);
    }
    if (sqlite3_exec(db_.get(), schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot create the schema");
    }
    // A name that is already listed is no error here: the statement changes no row, and insert()
    // returns false.
    insert_ =
        prepare("INSERT INTO offers (domain, uzanti, domain_key, uzanti_key, kategori, fiyat, iletisim, "
                "owner_salt, owner_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "ON CONFLICT (domain_key, uzanti_key) DO NOTHING");
    insert_proof_ = prepare("INSERT INTO proofs (offer_id, kanit, dogrulama) VALUES (?, ?, ?)");
    // The left join keeps offers that have no proof row; they come out with an empty kanit and a
    // dogrulama of 0.
    proofs_ =
        prepare("SELECT o.id, o.domain_key, o.uzanti_key, coalesce(p.kanit, ''), coalesce(p.dogrulama, 0), "
                "p.missing_since FROM offers o LEFT JOIN proofs p ON p.offer_id = o.id ORDER BY o.id");
    // Selecting from offers makes this a no-op when the offer is gone, where plain values would
    // break the foreign key. On an existing proof kanit is left as it was; the empty one goes only
    // into a new row.
    set_proof_ = prepare("INSERT INTO proofs (offer_id, kanit, dogrulama, missing_since) "
                         "SELECT id, '', ?2, ?3 FROM offers WHERE id = ?1 ON CONFLICT (offer_id) DO UPDATE "
                         "SET dogrulama = excluded.dogrulama, missing_since = excluded.missing_since");
    remove_lapsed_ = prepare("DELETE FROM offers WHERE id = ?");
    find_owner_ =
        prepare("SELECT id, owner_salt, owner_hash FROM offers WHERE domain_key = ? AND uzanti_key = ?");
    // The hash is part of the condition, so the owner check and the delete are one step.
    remove_ = prepare("DELETE FROM offers WHERE id = ? AND owner_hash = ?");
    // The whole list is read on a connection of its own: in WAL mode it reads the last commit while
    // a writer goes on, so that a writer never waits for the list to be read.
    raw = nullptr;
    // Opened for writing too, since list() also runs the checkpoint, which writes to the database
    // file.
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // reader_ does not own the handle yet, so it is closed by hand before fail() throws.
        sqlite3_close_v2(raw);
        fail("cannot open market.db to read");
    }
    reader_.reset(raw);
    sqlite3_busy_timeout(reader_.get(), 5000);
    list_ = prepare(
        reader_.get(),
        "SELECT o.id, o.domain, o.uzanti, o.kategori, o.fiyat, o.iletisim, o.neden, "
        "coalesce(p.dogrulama, 0) FROM offers o LEFT JOIN proofs p ON p.offer_id = o.id ORDER BY o.id");
    counter_ = prepare("SELECT version FROM market_version WHERE id = 1");
}

SqliteOfferStore::~SqliteOfferStore() = default;

SqliteOfferStore::Statement SqliteOfferStore::prepare(const char* sql) {
    return prepare(db_.get(), sql);
}

SqliteOfferStore::Statement SqliteOfferStore::prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long. On an error raw
    // stays null, so there is nothing to finalize.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        fail("cannot prepare a statement");
    }
    return Statement(raw);
}

void SqliteOfferStore::fail(const char* what) {
    // The message is copied into the exception at once, so insert()'s later ROLLBACK cannot
    // replace it.
    std::string message = what;
    if (db_)
        message += std::string(": ") + sqlite3_errmsg(db_.get());
    throw StoreError(message);
}

bool SqliteOfferStore::insert(const NewOffer& offer, const OwnerKeyHash& key, const OfferProof& proof) {
    std::lock_guard lock(mutex_);
    // The offer and its proof together: a listed offer never lacks the token it was proven with.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("cannot begin an insert");
    try {
        sqlite3_stmt* s = insert_.get();
        Use use(s);
        bind_text(s, 1, offer.domain);
        bind_text(s, 2, offer.uzanti);
        bind_text(s, 3, offer.domain_key);
        bind_text(s, 4, offer.uzanti_key);
        sqlite3_bind_int(s, 5, offer.kategori);
        bind_text(s, 6, offer.fiyat);
        bind_text(s, 7, offer.iletisim);
        bind_text(s, 8, key.salt);
        bind_text(s, 9, key.hash);
        if (sqlite3_step(s) != SQLITE_DONE)
            fail("cannot insert an offer");
        // Rows changed by triggers are not counted, so this is 1 for a new offer and 0 for a name
        // already listed.
        const bool stored = sqlite3_changes(db_.get()) == 1;
        if (stored) {
            sqlite3_stmt* p = insert_proof_.get();
            Use use_proof(p);
            // Meaningful only when a row went in: after a conflict it would still give the id of
            // an earlier insert.
            sqlite3_bind_int64(p, 1, sqlite3_last_insert_rowid(db_.get()));
            bind_text(p, 2, proof.kanit);
            sqlite3_bind_int(p, 3, proof.dogrulama);
            if (sqlite3_step(p) != SQLITE_DONE)
                fail("cannot insert a proof");
        }
        // Also reached when nothing was stored, as the transaction has to end either way.
        if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("cannot commit an insert");
        return stored;
    } catch (...) {
        // A failed step or commit can leave the transaction open, and the next BEGIN would then be
        // refused.
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<StoredOwner> SqliteOfferStore::find_owner(const std::string& domain_key,
                                                        const std::string& uzanti_key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = find_owner_.get();
    Use use(s);
    bind_text(s, 1, domain_key);
    bind_text(s, 2, uzanti_key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        fail("cannot read an offer");
    // The strings are copied out before the Use resets the statement, which ends the life of
    // SQLite's own text.
    return StoredOwner{sqlite3_column_int(s, 0), {column_text(s, 1), column_text(s, 2)}};
}

bool SqliteOfferStore::remove(std::int32_t id, const OwnerKeyHash& key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = remove_.get();
    Use use(s);
    sqlite3_bind_int(s, 1, id);
    bind_text(s, 2, key.hash);
    if (sqlite3_step(s) != SQLITE_DONE)
        fail("cannot remove an offer");
    // False when the id is gone or the hash differs. The proof deleted along with the offer is not
    // counted.
    return sqlite3_changes(db_.get()) == 1;
}

std::vector<Offer> SqliteOfferStore::list() {
    // A lock apart from mutex_, so that reading a long list does not hold up insert() or remove().
    std::lock_guard lock(read_mutex_);
    sqlite3_stmt* s = list_.get();
    Use use(s);
    std::vector<Offer> offers;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        offers.push_back({sqlite3_column_int(s, 0), column_text(s, 1), column_text(s, 2),
                          sqlite3_column_int(s, 3), column_text(s, 4), column_text(s, 5),
                          sqlite3_column_int(s, 6), sqlite3_column_int(s, 7)});
    }
    if (rc != SQLITE_DONE)
        fail("cannot list the offers");
    // Done after each list, which follows the writes: the log stays short without a writer copying it.
    // A passive checkpoint waits for nobody; what it cannot copy now, a later one does.
    sqlite3_reset(s);
    // The result is ignored because a failed checkpoint loses nothing: the commits stay in the
    // log.
    sqlite3_wal_checkpoint_v2(reader_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return offers;
}

std::vector<StoredProof> SqliteOfferStore::proofs() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = proofs_.get();
    Use use(s);
    std::vector<StoredProof> proofs;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        StoredProof proof{sqlite3_column_int(s, 0), column_text(s, 1),        column_text(s, 2),
                          column_text(s, 3),        sqlite3_column_int(s, 4), std::nullopt};
        // A NULL would read as 0, which could not be told from a stored 0.
        if (sqlite3_column_type(s, 5) != SQLITE_NULL)
            proof.missing_since = sqlite3_column_int64(s, 5);
        proofs.push_back(std::move(proof));
    }
    if (rc != SQLITE_DONE)
        fail("cannot list the proofs");
    return proofs;
}

void SqliteOfferStore::set_proof(std::int32_t id, int dogrulama, std::optional<std::int64_t> missing_since) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = set_proof_.get();
    Use use(s);
    sqlite3_bind_int(s, 1, id);
    sqlite3_bind_int(s, 2, dogrulama);
    // No value writes NULL, which clears a missing_since recorded earlier.
    if (missing_since)
        sqlite3_bind_int64(s, 3, *missing_since);
    else
        sqlite3_bind_null(s, 3);
    if (sqlite3_step(s) != SQLITE_DONE)
        fail("cannot record a proof");
}

// Deletes by id alone, without the owner's hash, so the caller has to have decided that the offer
// may go. False means it was already gone.
bool SqliteOfferStore::remove_lapsed(std::int32_t id) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = remove_lapsed_.get();
    Use use(s);
    sqlite3_bind_int(s, 1, id);
    if (sqlite3_step(s) != SQLITE_DONE)
        fail("cannot remove an offer");
    return sqlite3_changes(db_.get()) == 1;
}

// A stored offer takes the counter from 5 to 6, while a refused duplicate leaves it at 5. Sharing
// mutex_ with insert() means an insert under way on this store is finished or rolled back before
// the counter is read.
std::int64_t SqliteOfferStore::change_counter() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = counter_.get();
    Use use(s);
    if (sqlite3_step(s) != SQLITE_ROW)
        fail("cannot read the change counter");
    return sqlite3_column_int64(s, 0);
}

} // namespace vade::server
