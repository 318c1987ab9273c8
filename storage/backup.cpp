/*
 * Makes whole copies of an SQLite database and judges whether a file can be taken for this app's
 * database. Both kinds of copy go through one routine, which fills a private part file, checks it
 * and adds the owner key when the copy is a backup, then renames it over the target. Errors travel
 * as text, where empty means success, so a later step runs while the text is still empty. The
 * check opens its file read-only and pairs its sentence with the failure kind of the first stage
 * that fails.
 */
#include "storage/backup.h"

#include "storage/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

using namespace Qt::StringLiterals;
using sqlite_file::Connection;

namespace {

std::filesystem::path native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The owner key beside `database`, as the market reads it; empty when there is none that is sound.
QByteArray owner_key_beside(const QString& database) {
    QFile file(QFileInfo(database).absolutePath() + u"/owner.key"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 256 bytes are read, then trimmed and lowered, so 64 uppercase hex digits with a line
    // break (65 bytes) still give a key of 64.
    const QByteArray key = file.read(256).trimmed().toLower();
    if (key.size() != 64)
        return {};
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return {};
    return key;
}

QString carry_owner_key(const Connection& copy, const QByteArray& key) {
    // Plain CREATE TABLE, without IF NOT EXISTS: a copy that already holds this table gives an
    // error, and the backup fails with it.
    const std::string sql = std::string("CREATE TABLE ") + backup::kOwnerKeyTable + "(anahtar TEXT NOT NULL)";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_exec(copy.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return copy.error();
    const std::string insert = std::string("INSERT INTO ") + backup::kOwnerKeyTable + "(anahtar) VALUES(?1)";
    if (sqlite3_prepare_v2(copy.get(), insert.c_str(), -1, &s, nullptr) != SQLITE_OK)
        return copy.error();
    sqlite3_bind_text(s, 1, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    // A finished INSERT steps to SQLITE_DONE, not SQLITE_OK.
    return rc == SQLITE_DONE ? QString() : copy.error();
}

} // namespace

namespace backup {

namespace {

enum class Copy { Backup, Kept };

QString write_copy(const QString& database, const QString& target, Copy kind) {
    if (!QFileInfo::exists(database))
        return u"there is no database at %1 to back up"_s.arg(database);
    // Must come before anything is written: the final rename would otherwise put the copy in the
    // database's place.
    if (sqlite_file::same_file(database, target))
        return u"the backup cannot be the database itself"_s;
    Connection from;
    if (QString e = from.open(database, SQLITE_OPEN_READONLY); !e.isEmpty())
        return e;
    const QString part = target + u".part"_s;
    QFile::remove(part);
    // Made private before a byte is written: the copy holds the records and the owner key.
    if (!sqlite_file::create_private(part))
        return u"cannot write %1"_s.arg(part);
    QString error;
    {
        // Lives in this block alone, so that it is gone before the part file is renamed or
        // removed.
        Connection to;
        error = to.open(part, SQLITE_OPEN_READWRITE);
        if (error.isEmpty())
            error = sqlite_file::copy(from, to);
        // Checked on the copy: one consistent state, and no lock held on the database meanwhile. A
        // kept copy is made whatever the check says: a damaged database is worth keeping too.
        if (error.isEmpty() && kind == Copy::Backup) {
            if (const QString verdict = sqlite_file::integrity(to.get()); verdict != u"ok"_s)
                error = u"the database fails its integrity check (%1); no backup was written. Restore an "
                        u"earlier backup or a kept copy"_s.arg(verdict);
        }
        // The key goes into the part file after the copy; the source, opened read-only, is left as
        // it was.
        if (error.isEmpty() && kind == Copy::Backup)
            if (const QByteArray key = owner_key_beside(database); !key.isEmpty())
                error = carry_owner_key(to, key);
    }
    if (error.isEmpty()) {
        std::error_code ec;
        // Part file and target share a folder, so the rename need not cross file systems; an
        // existing target file is replaced. The error_code form reports a failure as a value
        // instead of throwing.
        std::filesystem::rename(native(part), native(target), ec);
        if (ec)
            error = u"cannot write %1: %2"_s.arg(target, QString::fromStdString(ec.message()));
    }
    if (!error.isEmpty())
        QFile::remove(part);
    return error;
}

} // namespace

QString backup_database(const QString& database, const QString& target) {
    return write_copy(database, target, Copy::Backup);
}

QString keep_copy(const QString& database, const QString& target) {
    return write_copy(database, target, Copy::Kept);
}

QString check_vade_database(const QString& file) {
    return check_backup(file).error;
}

Checked check_backup(const QString& file) {
    if (!QFileInfo(file).isFile())
        return {u"%1 is not a file"_s.arg(file), RestoreFailure::Unreadable};
    Connection db;
    if (QString e = db.open(file, SQLITE_OPEN_READONLY); !e.isEmpty())
        return {e, RestoreFailure::Unreadable};
    const QString verdict = sqlite_file::integrity(db.get());
    if (verdict != u"ok"_s)
        return {u"%1 is not a sound database (%2)"_s.arg(file, verdict), RestoreFailure::NotADatabase};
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
    const QStringList records = sqlite_file::columns(db.get(), "hizmetler");
    const QStringList settings = sqlite_file::columns(db.get(), "ayar");
    // mid() gives a shorter list when columns are lacking, so 15 matching columns fail, while 17
    // whose first sixteen match pass. value(0) gives an empty text for an empty list, where
    // indexing would be out of range.
    if (records.mid(0, record_columns.size()) != record_columns || settings.value(0) != u"dil"_s)
        return {
            u"%1 is not a Vade database (its records or settings table is missing or different)"_s.arg(file),
            RestoreFailure::NotVade};
    return {};
}

} // namespace backup
