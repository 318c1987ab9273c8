#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Comma-separated values as RFC 4180 has them, read leniently: a UTF-8 byte order mark is skipped,
// lines may end in CRLF or LF, and a quoted field may hold commas, quotes (doubled) and line breaks.
namespace csv {

// What makes a record's bytes unreadable as text. Such a record keeps its place and its line, with
// its fields decoded as far as they go, so that the reader can name it.
enum class ByteFault {
    None,
    Utf8, // a byte sequence that is no UTF-8
    Nul,  // a NUL byte, which no text holds
};

struct Record {
    int line = 0; // the line the record starts on, from 1
    QStringList fields;
    ByteFault fault = ByteFault::None;
};

// A quoted field that the file never closes: it takes in every line from the one it opens on to the
// end of the file.
struct UnclosedQuote {
    int line = 0;  // where the quote opens
    int lines = 0; // how many lines it takes in, its own among them
    bool operator==(const UnclosedQuote&) const = default;
};

// Reads a file one record at a time, so that a large file is never held as fields all at once.
class Reader {
public:
    explicit Reader(QByteArrayView utf8) : Reader(utf8, 0, 1) {}
    // From `offset`, where a record that `record_start` gave begins on line `line`.
    Reader(QByteArrayView utf8, qsizetype offset, int line);

    // The next record; empty lines are left out. Nothing at the end of the file, and nothing from an
    // unclosed quote on: the records end before it.
    std::optional<Record> next();
    // Where the record `next` gave last begins in the file, counted in bytes.
    qsizetype record_start() const { return start_; }
    const std::optional<UnclosedQuote>& unclosed_quote() const { return unclosed_; }

private:
    QByteArrayView utf8_;
    qsizetype at_ = 0;
    qsizetype start_ = 0;
    int line_ = 1;
    std::optional<UnclosedQuote> unclosed_;
};

// One record, fields quoted where they must be, ended by CRLF.
QByteArray row(const QStringList& fields);

} // namespace csv
