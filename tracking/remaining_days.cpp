/*
 * Reads stored date texts into calendar dates and counts the days left until them, passing on an
 * empty result when the text is no date.
 */
#include "tracking/remaining_days.h"

namespace {

// Digits only: QString::toInt would also take signs and blanks.
std::optional<int> digits(QStringView text) {
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<QDate> stored_date(const QString& tarih) {
    // The length is tested first, so that the positions read below exist.
    if (tarih.size() < 10 || tarih[4] != u'-' || tarih[7] != u'-')
        return std::nullopt;
    const auto year = digits(QStringView(tarih).mid(0, 4));
    const auto month = digits(QStringView(tarih).mid(5, 2));
    const auto day = digits(QStringView(tarih).mid(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    // A text such as 2025-02-30 passes the digit checks and is refused here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

int kalan_gun(QDate today, QDate expiry) {
    const auto n = static_cast<int>(today.daysTo(expiry));
    // Counts below 1 move up by one: 0 becomes 1, and -5 becomes -4.
    return n >= 1 ? n : n + 1;
}

std::optional<int> kalan_gun(QDate today, const QString& tarih) {
    const auto expiry = stored_date(tarih);
    if (!expiry)
        return std::nullopt;
    return kalan_gun(today, *expiry);
}
