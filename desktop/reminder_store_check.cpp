#include "desktop/reminder_store_check.h"

#include "desktop/reminder_store.h"
#include "storage/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

enum class Verdict { Sound, Damaged, Unknown };

// Only SQLite's own word that the file is not a database, or not a whole one, condemns it. A store
// that another process holds (busy, locked) or that cannot be read just now is left alone: moving it
// aside would lose the reminders of a window or timer run using it at this very moment.
Verdict verdict_of(int rc) {
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return Verdict::Sound;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Verdict::Damaged;
    default:
        return Verdict::Unknown;
    }
}

// Whether the file opens as SQLite, passes its quick check and has the reminders' table.
Verdict look_at(const QString& path) {
    sqlite3* db = nullptr;
    Verdict verdict =
        verdict_of(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr));
    if (db)
        sqlite3_busy_timeout(db, 2000);
    // The first text of the statement's first row; an empty text when it has no row.
    auto single_text = [db, &verdict](const char* sql) {
        QString value;
        if (verdict != Verdict::Sound)
            return value;
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        verdict = verdict_of(rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db));
        return value;
    };
    const bool checked = single_text("PRAGMA quick_check") == u"ok"_s;
    const bool table = single_text("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = "
                                   "'reminders'") == u"reminders"_s;
    sqlite3_close(db);
    if (verdict != Verdict::Sound)
        return verdict;
    return checked && table ? Verdict::Sound : Verdict::Damaged;
}

} // namespace

std::optional<platform::LostReminders> set_aside_if_unusable(const QString& folder) {
    const QDir dir(folder);
    const QString path = dir.filePath(QString::fromLatin1(ReminderStore::kFileName));
    const QFileInfo file(path);
    if (!file.exists())
        return std::nullopt;
    const QString wal = path + u"-wal"_s;
    if (file.size() == 0 && QFileInfo(wal).size() == 0) {
        if (!QFile::remove(path))
            throw DbError("reminders.db is empty and cannot be removed");
        QFile::remove(wal);
        QFile::remove(path + u"-shm"_s);
        return platform::LostReminders{};
    }
    if (look_at(path) != Verdict::Damaged)
        return std::nullopt;
    for (int n = 1; n < 1000; ++n) {
        const QString aside = path + u".damaged"_s + (n == 1 ? QString() : u"-%1"_s.arg(n));
        if (QFileInfo::exists(aside))
            continue;
        if (!QFile::rename(path, aside))
            break;
        // The journal goes with it: left behind, it would be played into the new store.
        if (QFileInfo::exists(wal))
            QFile::rename(wal, aside + u"-wal"_s);
        QFile::remove(path + u"-shm"_s);
        return platform::LostReminders{QFileInfo(aside).fileName()};
    }
    throw DbError("reminders.db is damaged and cannot be moved aside");
}
