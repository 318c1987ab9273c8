/*
 * Adds the tables, index and triggers kept beside the records to an open database, and the columns
 * an older refresh table lacks. migrate() builds one SQL script from the fixed schema plus an
 * ALTER TABLE for each later column that has_column() does not find, then runs it in a single
 * transaction. The schema's IF NOT EXISTS clauses let the script run again on a file that is
 * already up to date.
 */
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
    silinme TEXT NOT NULL DEFAULT '',
    kayitci TEXT NOT NULL DEFAULT '',
    isimsunuculari TEXT NOT NULL DEFAULT '',
    dnssec TEXT NOT NULL DEFAULT '',
    kayit_bitis TEXT NOT NULL DEFAULT ''
);
-- What changed at the registry, a row a change. Kept by the record's ID and name: a row whose name
-- is not the record's (a deleted record's ID given to a new one) belongs to no record, and an undone
-- delete finds its history where it was.
CREATE TABLE IF NOT EXISTS gecmis (
    kimlik INTEGER PRIMARY KEY AUTOINCREMENT,
    ID INTEGER NOT NULL,
    domain TEXT NOT NULL,
    zaman INTEGER NOT NULL,
    tur TEXT NOT NULL,
    eski TEXT NOT NULL DEFAULT '',
    yeni TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS gecmis_kaydi ON gecmis (ID);
-- The web certificates of the records, a row a host and port, and whether each record's certificate
-- reminders are on (a record without a row has them on).
CREATE TABLE IF NOT EXISTS sertifikalar (
    ID INTEGER NOT NULL,
    domain TEXT NOT NULL,
    host TEXT NOT NULL,
    port INTEGER NOT NULL,
    ek INTEGER NOT NULL DEFAULT 0,
    denendi INTEGER NOT NULL DEFAULT 0,
    sonuc INTEGER NOT NULL DEFAULT 0,
    sunan TEXT NOT NULL DEFAULT '',
    bitis INTEGER NOT NULL DEFAULT 0,
    veren TEXT NOT NULL DEFAULT '',
    adlar TEXT NOT NULL DEFAULT '',
    guvenilir INTEGER NOT NULL DEFAULT 0,
    ad_uyuyor INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ID, domain, host, port)
);
CREATE TABLE IF NOT EXISTS sertifika_hatirlatma (
    ID INTEGER PRIMARY KEY,
    domain TEXT NOT NULL,
    acik INTEGER NOT NULL DEFAULT 1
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

// Columns added to `yenileme` after its first version; a file made before them gets them empty.
const char* const kLaterRefreshColumns[] = {"kayitci", "isimsunuculari", "dnssec", "kayit_bitis"};

bool has_column(sqlite3* db, const char* table, const char* column) {
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(s, 1, column, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

} // namespace

// Call it outside a transaction: the script's BEGIN fails inside one, and the ROLLBACK below would
// then undo the caller's work. The table `hizmetler` must exist, since the triggers are created on
// it.
std::string migrate(sqlite3* db) {
    char* error = nullptr;
    // All or nothing: a file that cannot be written keeps what it had.
    std::string script = std::string("BEGIN;") + kSchema;
    // Asked before the script runs. Without the table, the schema makes it with these columns, and
    // an ALTER would fail on a duplicate. With it, the schema leaves it alone, so a table that
    // lacks `dnssec` and `kayit_bitis` gets two ALTERs.
    if (has_column(db, "yenileme", "ID"))
        for (const char* column : kLaterRefreshColumns)
            if (!has_column(db, "yenileme", column))
                script +=
                    std::string("ALTER TABLE yenileme ADD COLUMN ") + column + " TEXT NOT NULL DEFAULT '';";
    script += "COMMIT;";
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return {};
    std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    // sqlite3_exec stops at the first error, which can leave the script's transaction open.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return reason;
}
