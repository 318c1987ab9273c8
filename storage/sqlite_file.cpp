/*
 * Wraps the SQLite and file calls that a backup or restore is built on. Connection owns one handle
 * and closes it on destruction; the free functions borrow handles and report through return
 * values, where an empty QString from open, exec or copy means success. create_private and
 * unused_name prepare paths so that existing files are not overwritten.
 */
#include "storage/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace sqlite_file {
namespace {

// A writer holds the database for at most a couple of seconds; waiting longer means it is stuck.
constexpr int kBusyTries = 100;
// 100 tries with 50 ms between them make copy() pause for about 5 seconds before it gives up.
constexpr int kBusyPauseMs = 50;

} // namespace

Connection::~Connection() {
    sqlite3_close(db_);
}

QString Connection::open(const QString& path, int flags) {
    const QByteArray utf8 = path.toUtf8();
    // SQLite usually sets db_ even when opening fails, so error() can read the reason and the
    // destructor still closes the handle.
    const int rc = sqlite3_open_v2(utf8.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK)
        return u"cannot open %1: %2"_s.arg(path, error());
    sqlite3_busy_timeout(db_, 2000);
    return {};
}

QString Connection::error() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : u"out of memory"_s;
}

QString Connection::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    const QString error = message ? QString::fromUtf8(message) : this->error();
    sqlite3_free(message);
    return error;
}

QString copy(const Connection& from, const Connection& to) {
    sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!b)
        return to.error();
    int rc = SQLITE_OK;
    for (int tries = 0; tries < kBusyTries; ++tries) {
        // -1 copies all remaining pages in one step, so success is SQLITE_DONE and only a busy or
        // locked database is tried again.
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(kBusyPauseMs);
    }
    sqlite3_backup_finish(b);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return u"the database stayed busy; try again when Vade is not saving"_s;
    if (rc != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(rc));
    return {};
}

QStringList columns(sqlite3* db, const char* table) {
    QStringList names;
    sqlite3_stmt* s = nullptr;
    const std::string pragma = std::string("PRAGMA table_info(") + table + ")";
    if (sqlite3_prepare_v2(db, pragma.c_str(), -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
    sqlite3_finalize(s);
    return names;
}

QString integrity(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    QString answer;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK) {
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (const int rc = sqlite3_step(s); rc == SQLITE_ROW) {
        // SQLite answers "ok" for a sound database; a failure to run the check comes back through
        // the same string.
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    } else {
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(s);
    return answer;
}

bool same_file(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

bool create_private(const QString& path) {
    // O_EXCL fails on an existing path, even a dangling link, and 0600 applies from the moment of
    // creation.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

QString unused_name(const QString& base) {
    QString name = base;
    // exists() follows links and misses a dangling one, hence the second test. Taken names lead to
    // "base-2", then "base-3".
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + u"-"_s + QString::number(n);
    return name;
}

} // namespace sqlite_file
