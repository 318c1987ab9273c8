#pragma once

#include <QLocale>
#include <QString>
#include <functional>

namespace platform {

// What the picker says, in the interface language: month and day names, its two buttons and, to a
// screen reader, its two month arrows.
struct DatePickerWords {
    QLocale locale;
    QString ok;
    QString cancel;
    QString previous_month;
    QString next_month;
};

// The device's date picker. Months are counted from 0, as the device's own picker counts them.
class DatePicker {
public:
    using Picked = std::function<void(int year, int month0, int day)>;

    virtual ~DatePicker() = default;
    // Shows a picker on the given date and returns at once. `picked` runs once if the user confirms a
    // date, possibly on another thread; it never runs when the picker is dismissed.
    virtual void open(int year, int month0, int day, const DatePickerWords& words, Picked picked) = 0;
};

} // namespace platform
