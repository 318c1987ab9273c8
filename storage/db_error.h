#pragma once

#include <stdexcept>
#include <string>

// A failed database operation; the message is SQLite's, and so is the code when it is known.
class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
    // SQLite's primary result code (SQLITE_CORRUPT, SQLITE_BUSY ...); 0 when unknown.
    int code() const { return code_; }
    // The file is damaged or no database: trying again gives the same answer.
    bool damaged() const { return code_ == 11 || code_ == 26; } // SQLITE_CORRUPT, SQLITE_NOTADB
    // Another connection holds the file for now: a later try may succeed.
    bool waits() const { return code_ == 5 || code_ == 6; } // SQLITE_BUSY, SQLITE_LOCKED

private:
    int code_ = 0;
};
