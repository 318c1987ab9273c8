#include "storage/backup.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// A writer holds the database for at most a couple of seconds; waiting longer means it is stuck.
constexpr int kBusyTries = 100;
constexpr int kBusyPauseMs = 50;

class Connection {
public:
    Connection() = default;
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Empty on success.
    QString open(const QString& path, int flags) {
        const QByteArray utf8 = path.toUtf8();
        const int rc = sqlite3_open_v2(utf8.constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK)
            return u"cannot open %1: %2"_s.arg(path, error());
        sqlite3_busy_timeout(db_, 2000);
        return {};
    }
    QString error() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : u"out of memory"_s; }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Copies every page of `from` into `to` in one step, which holds a read lock on `from` throughout so
// that the copy is one consistent state even while another connection writes.
QString copy(const Connection& from, const Connection& to) {
    sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!b)
        return to.error();
    int rc = SQLITE_OK;
    for (int tries = 0; tries < kBusyTries; ++tries) {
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

bool same_file(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// The names of a table's columns in their order; empty when there is no such table.
QStringList columns(sqlite3* db, const char* pragma) {
    QStringList names;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
    sqlite3_finalize(s);
    return names;
}

// The first answer of the integrity check ("ok" for a sound file), or SQLite's error.
QString integrity(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    QString answer;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK) {
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (const int rc = sqlite3_step(s); rc == SQLITE_ROW) {
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    } else {
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(s);
    return answer;
}

std::filesystem::path native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

namespace backup {

QString backup_database(const QString& database, const QString& target) {
    if (!QFileInfo::exists(database))
        return u"there is no database at %1 to back up"_s.arg(database);
    if (same_file(database, target))
        return u"the backup cannot be the database itself"_s;
    Connection from;
    if (QString e = from.open(database, SQLITE_OPEN_READONLY); !e.isEmpty())
        return e;
    const QString part = target + u".part"_s;
    QFile::remove(part);
    QString error;
    {
        Connection to;
        error = to.open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (error.isEmpty())
            error = copy(from, to);
    }
    if (error.isEmpty()) {
        std::error_code ec;
        std::filesystem::rename(native(part), native(target), ec);
        if (ec)
            error = u"cannot write %1: %2"_s.arg(target, QString::fromStdString(ec.message()));
    }
    if (!error.isEmpty())
        QFile::remove(part);
    return error;
}

QString check_vade_database(const QString& file) {
    if (!QFileInfo(file).isFile())
        return u"%1 is not a file"_s.arg(file);
    Connection db;
    if (QString e = db.open(file, SQLITE_OPEN_READONLY); !e.isEmpty())
        return e;
    const QString verdict = integrity(db.get());
    if (verdict != u"ok"_s)
        return u"%1 is not a sound database (%2)"_s.arg(file, verdict);
    // The app reads the records' columns by position: the first sixteen must be these, in this order.
    static const QStringList record_columns = {
        u"ID"_s,
        u"hizmettur"_s,
        u"domain"_s,
        u"register"_s,
        u"bastarih"_s,
        u"bittarih"_s,
        u"kalangunsayisi"_s,
        u"notification1ID"_s,
        u"notification1Var"_s,
        u"notification2ID"_s,
        u"notification2Var"_s,
        u"notification3ID"_s,
        u"notification3Var"_s,
        u"notification4ID"_s,
        u"notification4Var"_s,
        u"satisdurum"_s,
    };
    const QStringList records = columns(db.get(), "PRAGMA table_info(hizmetler)");
    const QStringList settings = columns(db.get(), "PRAGMA table_info(ayar)");
    if (records.mid(0, record_columns.size()) != record_columns || settings.value(0) != u"dil"_s)
        return u"%1 is not a Vade database (its records or settings table is missing or different)"_s.arg(
            file);
    return {};
}

Restored restore_database(const QString& source, const QString& database, const QDateTime& now) {
    if (QString e = check_vade_database(source); !e.isEmpty())
        return {e, {}};
    if (same_file(source, database))
        return {u"%1 is the database itself"_s.arg(source), {}};
    QString kept;
    if (QFileInfo::exists(database)) {
        kept = database + u".before-restore-"_s + now.toString(u"yyyyMMdd-HHmmss"_s);
        if (QString e = backup_database(database, kept); !e.isEmpty())
            return {u"the database could not be kept before the restore, so nothing was replaced: "_s + e,
                    {}};
    }
    Connection from, to;
    QString error = from.open(source, SQLITE_OPEN_READONLY);
    if (error.isEmpty())
        error = to.open(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (error.isEmpty())
        error = copy(from, to);
    if (!error.isEmpty())
        return {u"the restore failed and the database is as it was: "_s + error, kept};
    return {{}, kept};
}

} // namespace backup
