#include "refuse_writes.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

void refuse_writes(const QString& database_path) {
    // The triggers first, while the file can still be written; they also stop a connection that is
    // already open, and a user whom permissions do not stop (root).
    sqlite3* db = nullptr;
    if (sqlite3_open(database_path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the test database");
    const char* sql = R"(
        CREATE TRIGGER refuse_insert BEFORE INSERT ON hizmetler BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;
        CREATE TRIGGER refuse_update BEFORE UPDATE ON hizmetler BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;
        CREATE TRIGGER refuse_delete BEFORE DELETE ON hizmetler BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;
        CREATE TRIGGER refuse_ayar BEFORE UPDATE ON ayar BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;
    )";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot install the refusing triggers");
    QFile::setPermissions(database_path,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
