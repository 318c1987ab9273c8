#pragma once

#include <QDateTime>
#include <QString>

// Copies of the database file made with SQLite's online backup, so that a copy is consistent even
// while the app holds the database open and writes to it. Each function returns the empty text on
// success, else a sentence that says what went wrong.
namespace backup {

// Writes a copy of `database` to `target`. The copy is made beside the target under another name and
// renamed over it once complete, so that a failure never leaves a half-written target behind.
QString backup_database(const QString& database, const QString& target);

// Empty when `file` is a sound Vade database: it passes SQLite's integrity check, and its tables
// `hizmetler` and `ayar` have the columns the app reads by position. Further tables are accepted.
QString check_vade_database(const QString& file);

struct Restored {
    QString error; // empty on success
    QString kept;  // the database as it was before, kept beside it (empty when there was none)
};

// Replaces the content of `database` by that of `source`, once `source` has passed the check above.
// The database as it was is first kept beside it, named after `now`. The content is copied into the
// existing file, in one write transaction, so that a connection the running app holds on it stays
// valid and reads the restored records next.
Restored restore_database(const QString& source, const QString& database, const QDateTime& now);

} // namespace backup
