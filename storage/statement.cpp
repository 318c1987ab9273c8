/*
 * Turns SQLite's result codes into exceptions: a prepare, bind or step that fails ends in fail(),
 * which throws DbError. Parameters are bound from index 1, step() or run() then executes, and
 * columns are read from index 0 while step() has returned true.
 */
#include "storage/statement.h"

#include "storage/db_error.h"

#include <sqlite3.h>

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
        fail();
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::fail() const {
    // The mask keeps the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes SQLITE_BUSY, 5.
    throw DbError(sqlite3_errmsg(db_), sqlite3_errcode(db_) & 0xFF);
}

Statement& Statement::bind(int index, int value) {
    if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bind(int index, qint64 value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is gone before the statement
    // runs.
    if (sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail();
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // The result is ignored because it only repeats the error of the last step. Resetting keeps
    // the bindings, so they are cleared separately and read as NULL until bound again.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::column_int(int index) const {
    return sqlite3_column_int(stmt_, index);
}

qint64 Statement::column_int64(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

QString Statement::column_text(int index) const {
    // The text comes first: fetching it may convert the value, and the byte count must be that of
    // the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, index));
}

std::string_view Statement::column_utf8(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)))
                : std::string_view();
}
