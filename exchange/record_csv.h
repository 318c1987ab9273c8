#pragma once

#include "storage/hizmet_tablosu.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The records as a CSV file, and what importing such a file would do.
namespace exchange {

// The header row of an exported file. An imported file finds its columns by these names, in any
// order; only "name" is needed. A file without this header is a single column of domain names.
inline const QStringList kColumns = {
    QStringLiteral("kind"),      QStringLiteral("name"),    QStringLiteral("registrar"),
    QStringLiteral("created"),   QStringLiteral("expires"), QStringLiteral("days_left"),
    QStringLiteral("reminders"), QStringLiteral("on_sale"),
};

// Every record under the header row, UTF-8, with the days left counted from `today`.
QByteArray records_csv(const std::vector<hizmetTablosu>& records, QDate today);

// Why a line of an imported file cannot be used.
enum class LineFault {
    Columns,   // more fields than the header names, or several fields in a list of names
    Kind,      // neither "domain" nor "hosting"
    Name,      // no name
    ShortName, // a domain to look up whose name is shorter than 3 characters
    Date,      // a date that is not a real day written yyyy-MM-dd
    Dates,     // a hosting account without both dates, or a domain with only one
    Reminders, // reminders other than 3, 7, 15 and 30
    OnSale,    // on_sale neither 0 nor 1
    Quote,     // a quoted field that is never closed
    Utf8,      // bytes that are no UTF-8
    Nul,       // a NUL byte
    Text,      // a name or registrar longer than one line allows, or with a control character
};

struct WrongLine {
    int line = 0;
    LineFault fault = LineFault::Columns;
    int lines = 1; // of an unclosed quote: the lines it takes in, from `line` to the end of the file
};

// A record the import would add: `kayit` holds the trimmed name and registrar, the dates as given,
// the reminders asked for (before the lead-time rule) and the sale state.
struct ImportRow {
    int line = 0;
    hizmetTablosu kayit;
};

// Where a line to import begins in the file: the preview keeps only this of it, and reads the record
// again when it is needed, so that a large file is held once, as its bytes.
struct RowPlace {
    qsizetype offset = 0;
    int line = 0;
};

// What importing `file` would do; it holds the file so that the rows it names can be read again.
struct ImportPreview {
    QByteArray file;
    std::vector<RowPlace> dated;      // stored as given
    std::vector<RowPlace> to_look_up; // domains without dates: looked up first
    int duplicates = 0;               // of a stored record or of an earlier line, letter case aside
    std::vector<WrongLine> wrong;
    int to_add() const { return static_cast<int>(dated.size() + to_look_up.size()); }

    // The record at a place of `dated` or `to_look_up`, as the preview read it.
    ImportRow row(const RowPlace& place) const;
    std::vector<ImportRow> rows(const std::vector<RowPlace>& places) const;

    // The columns the header names (see record_csv.cpp); a file without one is a list of names.
    std::array<int, 8> columns{-1, 0, -1, -1, -1, -1, -1, -1};
    int header_size = 1;
};

// `stored`: the keys (`veritabani::ad_anahtari`) of the names already stored.
ImportPreview preview_import(QByteArray file, const QSet<QString>& stored);

} // namespace exchange
