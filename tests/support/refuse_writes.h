#pragma once

#include <QString>

// Makes the database file refuse every write to `hizmetler` and `ayar`: read-only on disk, and, for a
// user whom permissions do not stop (root), triggers that abort each write with an SQLite error.
void refuse_writes(const QString& database_path);
