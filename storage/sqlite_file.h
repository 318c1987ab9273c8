#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// Plain SQLite files opened for one copy or check: the backup, the restore and their checks.
namespace sqlite_file {

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Empty on success.
    QString open(const QString& path, int flags);
    QString error() const;
    sqlite3* get() const { return db_; }
    // Runs statements without rows; empty on success.
    QString exec(const char* sql);

private:
    sqlite3* db_ = nullptr;
};

// Copies every page of `from` into `to` in one step, holding a read lock on `from` throughout so that
// the copy is one consistent state even while another connection writes. Empty on success.
QString copy(const Connection& from, const Connection& to);

// The names of a table's columns in their order; empty when there is no such table.
QStringList columns(sqlite3* db, const char* table);

// The first answer of the integrity check ("ok" for a sound file), or SQLite's error.
QString integrity(sqlite3* db);

bool same_file(const QString& a, const QString& b);

// Creates `path` empty, readable and writable by its owner only; false when it exists or cannot be made.
bool create_private(const QString& path);

// `base`, or `base` with "-2", "-3" ... when that is taken: a name no file has yet.
QString unused_name(const QString& base);

} // namespace sqlite_file
