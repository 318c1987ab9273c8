#include "storage/migration.h"

#include <sqlite3.h>

namespace {

// One row per record that the refresh has seen. The triggers drop a row with its record and clear
// one left behind when SQLite gives a deleted record's ID to a new one, whoever writes the records.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS yenileme (
    ID INTEGER PRIMARY KEY,
    elle INTEGER NOT NULL DEFAULT 0,
    dogrulandi INTEGER NOT NULL DEFAULT 0,
    denendi INTEGER NOT NULL DEFAULT 0,
    onceki_bittarih TEXT NOT NULL DEFAULT '',
    birakildi INTEGER NOT NULL DEFAULT 0,
    durumlar TEXT NOT NULL DEFAULT '',
    silinme TEXT NOT NULL DEFAULT ''
);
-- One row, written by a restore: a window open on the file sees from it that its records were replaced.
CREATE TABLE IF NOT EXISTS geri_yukleme (
    kimlik TEXT NOT NULL
);
CREATE TRIGGER IF NOT EXISTS yenileme_kayitla_gider AFTER DELETE ON hizmetler
BEGIN
    DELETE FROM yenileme WHERE ID = old.ID;
END;
CREATE TRIGGER IF NOT EXISTS yenileme_yeni_kayit AFTER INSERT ON hizmetler
BEGIN
    DELETE FROM yenileme WHERE ID = new.ID;
END;
)";

} // namespace

std::string migrate(sqlite3* db) {
    char* error = nullptr;
    // All or nothing: a file that cannot be written keeps what it had.
    const std::string script = std::string("BEGIN;") + kSchema + "COMMIT;";
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return {};
    std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return reason;
}
