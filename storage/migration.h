#pragma once

#include <string>

struct sqlite3;

// Brings a manager.db of any earlier version up to what this version keeps beside the records. Adds
// only: the records' table and its columns stay as they are, so an older version still opens the
// file. Empty when done, else the reason.
std::string migrate(sqlite3* db);
