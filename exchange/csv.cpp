#include "exchange/csv.h"

namespace csv {

namespace {

bool needs_quotes(QByteArrayView field) {
    for (char c : field)
        // A semicolon too: spreadsheets set to a language that writes decimal commas split on it.
        if (c == ',' || c == ';' || c == '"' || c == '\r' || c == '\n')
            return true;
    // Blanks at either end would be lost by readers that trim unquoted fields.
    return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

} // namespace

Table read(QByteArrayView utf8) {
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);
    Table table;
    Record record;
    QByteArray field;
    int line = 1;
    bool in_quotes = false;
    bool record_started = false;
    int quote_line = 0;
    auto end_field = [&] {
        // The first fault of a record names it.
        if (record.fault == ByteFault::None && !QByteArrayView(field).isValidUtf8())
            record.fault = ByteFault::Utf8;
        record.fields.append(QString::fromUtf8(field));
        field.clear();
    };
    auto end_record = [&] {
        end_field();
        // A line with nothing on it holds no record.
        if (record.fields.size() > 1 || !record.fields.front().isEmpty())
            table.records.push_back(std::move(record));
        record = Record{};
        record_started = false;
    };
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = utf8[i];
        if (!record_started) {
            record.line = line;
            record_started = true;
        }
        if (c == '\0' && record.fault == ByteFault::None)
            record.fault = ByteFault::Nul;
        if (in_quotes) {
            if (c == '"') {
                if (i + 1 < n && utf8[i + 1] == '"') {
                    field.append('"');
                    ++i;
                } else {
                    in_quotes = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                field.append(c);
            }
            continue;
        }
        switch (c) {
        case '"':
            in_quotes = true;
            quote_line = line;
            break;
        case ',':
            end_field();
            break;
        case '\r':
            if (i + 1 < n && utf8[i + 1] == '\n')
                break; // the LF ends the record
            field.append(c);
            break;
        case '\n':
            end_record();
            ++line;
            break;
        default:
            field.append(c);
        }
    }
    if (in_quotes) {
        // A line end as the file's last byte opens no line of its own.
        const int last_line = utf8.endsWith('\n') ? line - 1 : line;
        table.unclosed_quote = UnclosedQuote{quote_line, last_line - quote_line + 1};
        return table;
    }
    if (record_started)
        end_record();
    return table;
}

QByteArray row(const QStringList& fields) {
    QByteArray out;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out.append(',');
        const QByteArray utf8 = fields[k].toUtf8();
        if (needs_quotes(utf8)) {
            out.append('"');
            for (char c : utf8) {
                if (c == '"')
                    out.append('"');
                out.append(c);
            }
            out.append('"');
        } else {
            out.append(utf8);
        }
    }
    out.append("\r\n");
    return out;
}

} // namespace csv
