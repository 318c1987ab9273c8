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

struct Table {
    std::vector<Record> records; // empty lines are left out; the records end before an unclosed quote
    std::optional<UnclosedQuote> unclosed_quote;
};

Table read(QByteArrayView utf8);

// One record, fields quoted where they must be, ended by CRLF.
QByteArray row(const QStringList& fields);

} // namespace csv
