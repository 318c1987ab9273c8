#pragma once

#include "storage/hizmet_tablosu.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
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

struct ImportPreview {
    std::vector<ImportRow> dated;      // stored as given
    std::vector<ImportRow> to_look_up; // domains without dates: looked up first
    int duplicates = 0;                // of a stored record or of an earlier line, letter case aside
    std::vector<WrongLine> wrong;
    int to_add() const { return static_cast<int>(dated.size() + to_look_up.size()); }
};

// `stored`: the keys (`veritabani::ad_anahtari`) of the names already stored.
ImportPreview preview_import(QByteArrayView file, const QSet<QString>& stored);

} // namespace exchange
