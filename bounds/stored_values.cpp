#include "bounds/stored_values.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace bounds {

bool is_stored_date(const QString& text) {
    if (text.size() != 10)
        return false;
    // Digits exactly where the form has them: the parser alone would take signs and single digits.
    for (qsizetype i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != u'-' : !(text[i] >= u'0' && text[i] <= u'9'))
            return false;
    }
    // Read by hand: the date parser takes microseconds a call, and an import checks two dates a line.
    auto number = [&text](qsizetype from, qsizetype count) {
        int n = 0;
        for (qsizetype i = from; i < from + count; ++i)
            n = n * 10 + (text[i].unicode() - u'0');
        return n;
    };
    return QDate::isValid(number(0, 4), number(5, 2), number(8, 2));
}

bool has_control(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

std::optional<QString> one_line_text(const QString& text) {
    QString trimmed = text.trimmed();
    if (trimmed.size() > kTextLength || has_control(trimmed))
        return std::nullopt;
    return trimmed;
}

} // namespace bounds
