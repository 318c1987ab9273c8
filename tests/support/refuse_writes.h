#pragma once

#include <QString>

// Makes the database file refuse every write to `hizmetler` and `ayar`: triggers that abort each write
// with an SQLite error (also on a connection already open, and for root), and read-only on disk.
void refuse_writes(const QString& database_path);
