/*
 * Opens the real calendar dialog and checks its language, its place over the window and the date
 * it answers with. The app's own picker is replaced by a recorder, so the first test takes the
 * words the controller passed to that recorder and gives them to a DateDialog. The dialog is then
 * found among the application's widgets, driven by mouse or keys, and its answer arrives through a
 * callback. Months count from zero in both directions.
 */
#include "desktop/date_dialog.h"
#include "rendered_app.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The dialog may be a top-level widget itself or a child of one, so both are tried. A null result
// means no picker is open, which the first test relies on to see it gone.
QDialog* open_picker() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->objectName() == u"takvim")
            return dialog;
        if (auto* dialog = top->findChild<QDialog*>(u"takvim"_s))
            return dialog;
    }
    return nullptr;
}

// With Russian chosen, the real dialog opened with the words the controller hands over names its month
// and its buttons in Russian, and its OK button answers with the picked date.
TEST(DateDialog, SpeaksTheInterfaceLanguage) {
    RenderedApp shown({}, 5);
    shown.app.press(u"kayittarihi_takvimi_ac");
    ASSERT_FALSE(shown.app.date_picker.openings.empty());
    const platform::DatePickerWords words = shown.app.date_picker.openings.back().words;

    // Stays empty until the callback runs, so a missing answer differs from a wrong one.
    std::optional<std::tuple<int, int, int>> answer;
    DateDialog picker;
    picker.open(2025, 2, 14, words, [&answer](int year, int month0, int day) {
        answer = {year, month0, day};
    });
    QDialog* dialog = open_picker();
    ASSERT_NE(dialog, nullptr);

    auto* calendar = dialog->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().language(), QLocale::Russian);
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    // This is the object name Qt itself gives the month button inside QCalendarWidget.
    auto* month = calendar->findChild<QToolButton*>(u"qt_calendar_monthbutton"_s);
    ASSERT_NE(month, nullptr);
    // The picker was opened with month 2, counted from zero, which is March; QLocale counts from
    // one, hence 3.
    EXPECT_EQ(month->text(), QLocale(QLocale::Russian).standaloneMonthName(3));

    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), u"ОК"_s);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), u"Отмена"_s);

    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::make_tuple(2025, 2, 14));
    // Deferred deletions are not carried out by a plain processEvents(), so they are sent
    // explicitly before looking for the dialog again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(open_picker(), nullptr) << "the dialog closes and goes";
}

} // namespace

namespace {

// In a window as narrow as a phone, the picker lies over the window, not partly off its edge; digits
// typed into the calendar change nothing (its own editor once made "-2147483648/0/2027" of them).
TEST(DateDialog, LiesInsideTheWindowAndTakesNoTypedDigits) {
    RenderedApp shown;
    shown.window->resize(420, 860);
    shown.window->move(300, 200);
    // open() is given no window, so the app's window is made the active one first.
    QApplication::setActiveWindow(shown.window.get());
    ASSERT_EQ(QApplication::activeWindow(), shown.window.get());

    std::optional<std::tuple<int, int, int>> answer;
    DateDialog picker;
    // Month 10 is November. The list of openings may be empty here, and back() must not be called
    // on an empty list, so default words are used then.
    picker.open(2026, 10, 25,
                shown.app.date_picker.openings.empty() ? platform::DatePickerWords{}
                                                       : shown.app.date_picker.openings.back().words,
                [&answer](int year, int month0, int day) {
                    answer = {year, month0, day};
                });
    QDialog* dialog = open_picker();
    ASSERT_NE(dialog, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.window->frameGeometry().contains(dialog->frameGeometry()))
        << "window " << shown.window->frameGeometry().x() << "," << shown.window->frameGeometry().y() << " "
        << shown.window->frameGeometry().width() << "x" << shown.window->frameGeometry().height()
        << ", picker " << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
        << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();

    auto* calendar = dialog->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    // The day grid is the item view inside the calendar, and it is the widget that receives the
    // keys.
    QWidget* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    days->setFocus();
    QTest::keyClicks(days, u"12/5/27"_s);
    // Return confirms the selected day. The answer must still be 25 November 2026, untouched by
    // the typed 12/5/27.
    QTest::keyClick(days, Qt::Key_Return);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::make_tuple(2026, 10, 25));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
