#include "desktop/date_dialog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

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
    // Its own editor read typed digits in a third form of dates and made invalid days of them; a date
    // is typed into the form's field instead, in the interface language's form.
    calendar->setDateEditEnabled(false);
    calendar->setSelectedDate(QDate(year, month0 + 1, day));
    // The arrows show only a sign.
    const std::pair<const char16_t*, QString> arrows[] = {{u"qt_calendar_prevmonth", words.previous_month},
                                                          {u"qt_calendar_nextmonth", words.next_month}};
    for (const auto& [name, said] : arrows) {
        if (auto* arrow = calendar->findChild<QToolButton*>(QString::fromUtf16(name))) {
            arrow->setAccessibleName(said);
            arrow->setToolTip(said);
        }
    }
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
    keep_inside(*dialog);
}

// A window as narrow as a phone is narrower than a calendar at its ease: the dialog takes the window's
// width at most and lies over it, not partly off its edge.
void DateDialog::keep_inside(QDialog& dialog) {
    QWidget* window = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!window)
        return;
    const QRect area = window->geometry();
    const QSize size = dialog.sizeHint().expandedTo(dialog.minimumSizeHint()).boundedTo(area.size());
    dialog.resize(size);
    const QRect frame = dialog.frameGeometry();
    const QSize decoration = frame.size() - dialog.geometry().size();
    QPoint at = area.center() - QPoint(size.width() / 2, size.height() / 2);
    at.setX(std::clamp(at.x(), area.left(),
                       std::max(area.left(), area.right() - size.width() - decoration.width())));
    at.setY(std::clamp(at.y(), area.top(),
                       std::max(area.top(), area.bottom() - size.height() - decoration.height())));
    dialog.move(at);
}
