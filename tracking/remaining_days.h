#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The calendar date of a stored date text "yyyy-MM-dd" (characters after position 9 are ignored);
// nothing when the text names no valid date.
std::optional<QDate> stored_date(const QString& tarih);

// Whole days until `expiry`, counted on the calendar so that neither the time of day nor a
// daylight-saving change moves the result: an expiry today or tomorrow gives 1, yesterday 0, the day
// before -1.
int kalan_gun(QDate today, QDate expiry);

// The remaining days of a stored expiry text; nothing when it names no valid date.
std::optional<int> kalan_gun(QDate today, const QString& tarih);
