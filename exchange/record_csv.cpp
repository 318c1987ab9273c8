#include "exchange/record_csv.h"

#include "bounds/stored_values.h"
#include "exchange/csv.h"
#include "lookup/pasted_list.h"
#include "storage/veritabani.h"
#include "tracking/remaining_days.h"
#include "tracking/reminder_plan.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

enum Column { Kind, Name, Registrar, Created, Expires, DaysLeft, Reminders, OnSale, ColumnCount };
static_assert(std::tuple_size_v<decltype(ImportPreview::columns)> == ColumnCount);

const QString kDomain = u"domain"_s;
const QString kHosting = u"hosting"_s;

// A spreadsheet runs a cell that starts with one of these as a formula: a registrar's text from a
// lookup could make it open a link or run a command. A spreadsheet set to split on semicolons starts
// a cell after each one, so what follows a semicolon is guarded as the start of the text is.
bool formula_char(QChar c) {
    static const QString starts = u"=+-@\t\r"_s;
    return starts.contains(c);
}

// True when the text from `at` on is quotes and then a formula character: such a part goes out after
// one more quote, which spreadsheets show as text and the import takes off again. Counting the quotes
// already there keeps a text that itself starts with "'=" apart from a guarded one.
bool guarded_from(const QString& text, qsizetype at) {
    while (at < text.size() && text[at] == u'\'')
        ++at;
    return at < text.size() && formula_char(text[at]);
}

QString as_text_cell(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if ((i == 0 || text[i - 1] == u';') && guarded_from(text, i))
            out += u'\'';
        out += text[i];
    }
    return out;
}

QString from_text_cell(const QString& cell) {
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if ((i == 0 || cell[i - 1] == u';') && cell[i] == u'\'' && guarded_from(cell, i + 1))
            continue;
        out += cell[i];
    }
    return out;
}

QString reminders_text(const hizmetTablosu& r) {
    const std::array<int, reminders::kSlots> on = {r.notification1Var, r.notification2Var, r.notification3Var,
                                                   r.notification4Var};
    QStringList days;
    for (int k = 0; k < reminders::kSlots; ++k)
        if (on[k] == 1)
            days.append(QString::number(reminders::kLeadDays[k]));
    return days.join(u' ');
}

// The position of each known column in the header; -1 for one it lacks. Nothing when the first
// record is no header.
std::optional<std::array<int, ColumnCount>> header(const csv::Record& first) {
    std::array<int, ColumnCount> at;
    at.fill(-1);
    for (qsizetype k = 0; k < first.fields.size(); ++k) {
        const qsizetype known = kColumns.indexOf(first.fields[k].trimmed().toLower());
        if (known >= 0 && at[known] < 0)
            at[known] = static_cast<int>(k);
    }
    if (at[Name] < 0)
        return std::nullopt;
    return at;
}

// The reminder slots a text such as "3 7 30" asks for (a spreadsheet user may also write "3,7,30" or
// "3; 7"); nothing when it names another lead time.
std::optional<std::array<int, reminders::kSlots>> parse_reminders(const QString& text) {
    std::array<int, reminders::kSlots> on{};
    static const QRegularExpression separators(u"[\\s;,]+"_s);
    for (const QString& day : text.split(separators, Qt::SkipEmptyParts)) {
        const auto* lead = std::ranges::find(reminders::kLeadDays, day.toInt());
        if (lead == reminders::kLeadDays.end() || QString::number(*lead) != day)
            return std::nullopt;
        on[lead - reminders::kLeadDays.begin()] = 1;
    }
    return on;
}

struct Parsed {
    std::optional<ImportRow> row;
    bool look_up = false;
    LineFault fault = LineFault::Columns;
};

Parsed parse_row(const csv::Record& record, const std::array<int, ColumnCount>& at, int header_size) {
    if (record.fields.size() > header_size)
        return {std::nullopt, false, LineFault::Columns};
    auto value = [&](Column c) { return at[c] < 0 ? QString() : record.fields.value(at[c]).trimmed(); };
    ImportRow row{record.line, {}};
    hizmetTablosu& r = row.kayit;
    const QString kind = value(Kind).toLower();
    if (kind.isEmpty() || kind == kDomain || kind == u"1"_s)
        r.hizmettur = 1;
    else if (kind == kHosting || kind == u"2"_s)
        r.hizmettur = 2;
    else
        return {std::nullopt, false, LineFault::Kind};
    r.domain = from_text_cell(value(Name));
    if (r.domain.isEmpty())
        return {std::nullopt, false, LineFault::Name};
    r.register_ = from_text_cell(value(Registrar));
    for (const QString& text : {r.domain, r.register_})
        if (!bounds::one_line_text(text))
            return {std::nullopt, false, LineFault::Text};
    r.bastarih = value(Created);
    r.bittarih = value(Expires);
    for (const QString& date : {r.bastarih, r.bittarih})
        if (!date.isEmpty() && !bounds::is_stored_date(date))
            return {std::nullopt, false, LineFault::Date};
    const bool no_dates = r.bastarih.isEmpty() && r.bittarih.isEmpty();
    const bool look_up = r.hizmettur == 1 && no_dates;
    if (!look_up && (r.bastarih.isEmpty() || r.bittarih.isEmpty()))
        return {std::nullopt, false, LineFault::Dates};
    if (look_up && !sorgulanacak(r.domain))
        return {std::nullopt, false, LineFault::ShortName};
    const auto on = parse_reminders(value(Reminders));
    if (!on)
        return {std::nullopt, false, LineFault::Reminders};
    r.notification1Var = (*on)[0];
    r.notification2Var = (*on)[1];
    r.notification3Var = (*on)[2];
    r.notification4Var = (*on)[3];
    const QString sale = value(OnSale);
    if (!sale.isEmpty() && sale != u"0"_s && sale != u"1"_s)
        return {std::nullopt, false, LineFault::OnSale};
    r.satisdurumu = sale == u"1"_s ? 1 : 0;
    return {row, look_up, {}};
}

} // namespace

QByteArray records_csv(const std::vector<hizmetTablosu>& records, QDate today) {
    QByteArray out = csv::row(kColumns);
    out.reserve(static_cast<qsizetype>(records.size()) * 96);
    for (const hizmetTablosu& r : records) {
        // A lapsed record shows 0 days, as the lists show it.
        const int days = std::max(0, kalan_gun(today, r.bittarih).value_or(r.kalangunsayisi));
        out.append(csv::row({r.hizmettur == 1 ? kDomain : kHosting, as_text_cell(r.domain),
                             as_text_cell(r.register_), r.bastarih, r.bittarih, QString::number(days),
                             reminders_text(r), QString::number(r.satisdurumu == 1 ? 1 : 0)}));
    }
    return out;
}

ImportRow ImportPreview::row(const RowPlace& place) const {
    csv::Reader reader(file, place.offset, place.line);
    const std::optional<csv::Record> record = reader.next();
    std::optional<ImportRow> parsed = record ? parse_row(*record, columns, header_size).row : std::nullopt;
    // The preview found a record here that parses; anything else is a fault of the caller's.
    Q_ASSERT(parsed);
    return parsed ? std::move(*parsed) : ImportRow{place.line, {}};
}

std::vector<ImportRow> ImportPreview::rows(const std::vector<RowPlace>& places) const {
    std::vector<ImportRow> out;
    out.reserve(places.size());
    for (const RowPlace& place : places)
        out.push_back(row(place));
    return out;
}

ImportPreview preview_import(QByteArray file, const QSet<QString>& stored) {
    ImportPreview preview;
    preview.file = std::move(file);
    csv::Reader reader(preview.file);
    std::optional<csv::Record> record = reader.next();
    // A first line that is no text is reported below, not taken for the header.
    if (record && record->fault == csv::ByteFault::None) {
        if (const auto found = header(*record)) {
            preview.columns = *found;
            preview.header_size = static_cast<int>(record->fields.size());
            record = reader.next();
        }
    }
    QSet<QString> seen;
    for (; record; record = reader.next()) {
        if (const csv::ByteFault bytes = record->fault; bytes != csv::ByteFault::None) {
            preview.wrong.push_back(
                {record->line, bytes == csv::ByteFault::Nul ? LineFault::Nul : LineFault::Utf8});
            continue;
        }
        const Parsed parsed = parse_row(*record, preview.columns, preview.header_size);
        if (!parsed.row) {
            preview.wrong.push_back({record->line, parsed.fault});
            continue;
        }
        QString key = veritabani::ad_anahtari(parsed.row->kayit.domain);
        if (stored.contains(key) || seen.contains(key)) {
            ++preview.duplicates;
            continue;
        }
        seen.insert(std::move(key));
        (parsed.look_up ? preview.to_look_up : preview.dated)
            .push_back({reader.record_start(), record->line});
    }
    if (const auto& quote = reader.unclosed_quote())
        preview.wrong.push_back({quote->line, LineFault::Quote, quote->lines});
    return preview;
}

} // namespace exchange
