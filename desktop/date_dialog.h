#pragma once

#include "platform/date_picker.h"

class QDialog;

// The desktop's date picker: a calendar in a modal dialog. The answer comes on the UI thread.
class DateDialog : public platform::DatePicker {
public:
    void open(int year, int month0, int day, const platform::DatePickerWords& words, Picked picked) override;

private:
    static void keep_inside(QDialog& dialog);
};
