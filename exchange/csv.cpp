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

Reader::Reader(QByteArrayView utf8, qsizetype offset, int line) : utf8_(utf8), at_(offset), line_(line) {
    if (offset == 0 && utf8_.startsWith("\xEF\xBB\xBF"))
        at_ = 3;
}

std::optional<Record> Reader::next() {
    const qsizetype n = utf8_.size();
    while (at_ < n) {
        Record record;
        record.line = line_;
        start_ = at_;
        QByteArray field;
        bool in_quotes = false;
        bool ended = false;
        int quote_line = 0;
        auto end_field = [&] {
            // The first fault of a record names it.
            if (record.fault == ByteFault::None && !QByteArrayView(field).isValidUtf8())
                record.fault = ByteFault::Utf8;
            record.fields.append(QString::fromUtf8(field));
            field.clear();
        };
        for (; at_ < n && !ended; ++at_) {
            const char c = utf8_[at_];
            if (c == '\0' && record.fault == ByteFault::None)
                record.fault = ByteFault::Nul;
            if (in_quotes) {
                if (c == '"') {
                    if (at_ + 1 < n && utf8_[at_ + 1] == '"') {
                        field.append('"');
                        ++at_;
                    } else {
                        in_quotes = false;
                    }
                } else {
                    if (c == '\n')
                        ++line_;
                    field.append(c);
                }
                continue;
            }
            switch (c) {
            case '"':
                in_quotes = true;
                quote_line = line_;
                break;
            case ',':
                end_field();
                break;
            case '\r':
                if (at_ + 1 < n && utf8_[at_ + 1] == '\n')
                    break; // the LF ends the record
                field.append(c);
                break;
            case '\n':
                ++line_;
                ended = true;
                break;
            default:
                field.append(c);
            }
        }
        if (in_quotes) {
            // A line end as the file's last byte opens no line of its own.
            const int last_line = utf8_.endsWith('\n') ? line_ - 1 : line_;
            unclosed_ = UnclosedQuote{quote_line, last_line - quote_line + 1};
            return std::nullopt;
        }
        end_field();
        // A line with nothing on it holds no record.
        if (record.fields.size() > 1 || !record.fields.front().isEmpty())
            return record;
    }
    return std::nullopt;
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
