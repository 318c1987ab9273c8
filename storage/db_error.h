#pragma once

#include <stdexcept>
#include <string>

// A failed database operation; the message is SQLite's.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
