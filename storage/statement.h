#pragma once

#include <QString>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement, reset and unbound after every use so that it can be kept and reused.
class Statement {
public:
    Statement(sqlite3* db, const char* sql); // throws DbError
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, const QString& value);
    // Steps once: true while a row is available.
    bool step();
    // Runs a statement that yields no rows.
    void run();
    void reset();

    int column_int(int index) const;
    qint64 column_int64(int index) const;
    QString column_text(int index) const;
    // The column's UTF-8 bytes, valid until the next step.
    std::string_view column_utf8(int index) const;

private:
    [[noreturn]] void fail() const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the scope ends, also by an error, so that a kept statement is ready again.
class StatementUse {
public:
    explicit StatementUse(Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    Statement* operator->() { return &statement_; }
    Statement& operator*() { return statement_; }

private:
    Statement& statement_;
};
