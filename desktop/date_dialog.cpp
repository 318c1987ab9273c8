#include "desktop/date_dialog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void DateDialog::open(int year, int month0, int day, const platform::DatePickerWords& words, Picked picked) {
    auto* dialog = new QDialog(QApplication::activeWindow());
    dialog->setObjectName(u"takvim"_s);
    // The calendar names months and days in the interface language, not in the system's.
    dialog->setLocale(words.locale);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setLocale(words.locale);
    calendar->setFirstDayOfWeek(words.locale.firstDayOfWeek());
    calendar->setGridVisible(false);
    calendar->setSelectedDate(QDate(year, month0 + 1, day));
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(words.ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(words.cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    QObject::connect(dialog, &QDialog::accepted, dialog, [calendar, picked = std::move(picked)] {
        const QDate date = calendar->selectedDate();
        picked(date.year(), date.month() - 1, date.day());
    });
    dialog->open();
}
