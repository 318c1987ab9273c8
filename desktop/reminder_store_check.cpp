#include "desktop/reminder_store_check.h"

#include "desktop/reminder_store.h"
#include "storage/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Whether the file opens as SQLite, passes its quick check and has the reminders' table.
bool sound(const QString& path) {
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    auto single_text = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        QString value;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return value;
    };
    ok = ok && single_text("PRAGMA quick_check") == u"ok"_s &&
         single_text("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'reminders'") ==
             u"reminders"_s;
    sqlite3_close(db);
    return ok;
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
    if (sound(path))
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
