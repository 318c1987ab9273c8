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

struct Record {
    int line = 0; // the line the record starts on, from 1
    QStringList fields;
};

struct Table {
    std::vector<Record> records; // empty lines are left out
    // The line of a quoted field that the file never closes; the records end before it.
    std::optional<int> unclosed_quote_line;
};

Table read(QByteArrayView utf8);

// One record, fields quoted where they must be, ended by CRLF.
QByteArray row(const QStringList& fields);

} // namespace csv
