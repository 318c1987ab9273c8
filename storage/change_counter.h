#pragma once

#include <QtGlobal>
#include <optional>

struct sqlite3;

// The file change counter in the header of the connection's main database: with a rollback journal
// every commit of any connection or process adds one, so two connections can tell whether anything
// but one known commit came between their looks. Read while the connection holds a lock on the file
// (a statement under way, or a transaction that has written) for a value that cannot move meanwhile.
// Nothing in WAL mode, where commits go to the log and the header does not count them, or when the
// file cannot be read.
std::optional<quint32> change_counter(sqlite3* db);
