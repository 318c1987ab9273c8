/*
 * Reads the change counter straight from the main database file, through the file handle SQLite
 * already has open, and gives nothing when the journal mode is WAL or cannot be learned.
 */
#include "storage/change_counter.h"

#include <cstring>
#include <sqlite3.h>

std::optional<quint32> change_counter(sqlite3* db) {
    sqlite3_stmt* mode = nullptr;
    bool wal = true;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        // Compared before the finalize, which ends the life of the text.
        wal = !text || std::strcmp(text, "wal") == 0;
    }
    sqlite3_finalize(mode);
    sqlite3_file* file = nullptr;
    if (wal || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    // Four bytes, big-endian, at offset 24 of the header.
    unsigned char bytes[4] = {};
    if (file->pMethods->xRead(file, bytes, sizeof bytes, 24) != SQLITE_OK)
        return std::nullopt;
    // Bytes 00 00 01 02 give 1 * 256 + 2 = 258.
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
}
