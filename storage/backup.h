#pragma once

#include <QDateTime>
#include <QString>

// Copies of the database file made with SQLite's online backup, so that a copy is consistent even
// while the app holds the database open and writes to it. Each function returns the empty text on
// success, else a sentence that says what went wrong.
namespace backup {

// The table of a backup that carries the installation's owner key, so that offers made here can be
// withdrawn after a restore on another machine. Never part of manager.db itself.
inline constexpr char kOwnerKeyTable[] = "sahip_anahtari";

// Writes a copy of `database` to `target`, readable by its owner only, with the owner key kept beside
// the database (if any). The copy must pass SQLite's integrity check. It is made beside the target
// under another name and renamed over it once complete, so that a failure never leaves a
// half-written target behind.
QString backup_database(const QString& database, const QString& target);

// A copy of `database` kept beside it before it is replaced: private like a backup, but made whatever
// the integrity check says, and without the owner key (which stays in the folder).
QString keep_copy(const QString& database, const QString& target);

// Why a restore did not take place, in words the app can say in the interface language; the sentence
// in `Restored::error` says the same with its details, for the log.
enum class RestoreFailure {
    None,
    Unreadable,   // no file, or one that cannot be opened
    NotADatabase, // not an SQLite database, or one that fails its integrity check
    NotVade,      // a database, but its records or settings table is missing or different
    RefusedValue, // a value that a record of the app cannot hold
    InUse,        // the database itself
    NotWritten,   // the data folder could not be written; the database is as it was
    KeyNotPlaced, // the records are restored, but the backup's owner key could not be put in place
};

struct Checked {
    QString error; // empty when the file passed
    RestoreFailure failure = RestoreFailure::None;
};

// Passes when `file` is a sound Vade database: it passes SQLite's integrity check, and its tables
// `hizmetler` and `ayar` have the columns the app reads by position. Further tables are accepted.
Checked check_backup(const QString& file);
// The same, as a sentence: empty when it passed.
QString check_vade_database(const QString& file);

struct Restored {
    QString error; // empty on success
    QString kept;  // the database as it was before, kept beside it (empty when there was none)
    RestoreFailure failure = RestoreFailure::None;
};

// Replaces the content of `database` by the records, the language and the refresh state of `source`,
// once `source` has passed the check above and every value has been checked. Only those values
// come across, into a fresh database made from `template_db` (the app's own schema): nothing else of
// `source` (triggers, views, other tables) ever reaches the data folder. The database as it was is
// first kept beside it under a name of its own, made from `now`. The content is copied into the
// existing file in one write transaction, so that a connection the running app holds on it stays
// valid and reads the restored records next. The owner key the backup carries replaces the folder's
// (which is kept beside it when it differs).
Restored restore_database(const QString& source, const QString& database, const QString& template_db,
                          const QDateTime& now);

} // namespace backup
