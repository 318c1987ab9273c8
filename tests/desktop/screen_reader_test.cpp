#include "desktop/date_dialog.h"
#include "rendered_app.h"
#include "test_record.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void settle(RenderedApp& shown) {
    shown.window->frame();
    QCoreApplication::processEvents();
}

QString name_of(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// A reminder switched with a screen reader's Toggle action (no click) is switched in the model too,
// so Update stores it on; switching it back the same way stores it off.
TEST(ScreenReader, AToggleSwitchedByItsAccessibleActionIsStored) {
    RenderedApp shown({test_record(2, u"atlas-hosting"_s, u"2025-06-20"_s)});
    AppDriver& app = shown.app;
    app.rows()[0]->click();
    settle(shown);
    ASSERT_TRUE(app.shown(u"hosting_gun_paneli"));
    auto* toggle = shown.widget<QCheckBox>(u"toggle_hgp_7gun");
    ASSERT_NE(toggle, nullptr);
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(toggle)->actionInterface();
    ASSERT_NE(actions, nullptr);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(toggle->isChecked(), on);
        EXPECT_EQ(app.element(u"toggle_hgp_7gun").on(), on) << "the model heard it";
        app.press(u"hosting_guncelle_buton");
        settle(shown);
        ASSERT_EQ(app.stored().size(), 1u);
        EXPECT_EQ(app.stored()[0].notification2Var, on ? 1 : 0);
        app.press(u"uyaripaneli_kapat");
        app.rows()[0]->click();
        settle(shown);
    }
}

// What a screen reader says of controls that show a sign: the choice buttons without their glyphs,
// the date field by its caption, the picker's month arrows by what they do.
TEST(ScreenReader, SignsAreNotReadAndArrowsAreNamed) {
    RenderedApp shown;
    AppDriver& app = shown.app;
    app.press(u"secim_paneligoster");
    settle(shown);
    EXPECT_EQ(name_of(shown.widget(u"secimpaneli_domainbuton")), app.text(u"secim_domain_text"));
    EXPECT_EQ(name_of(shown.widget(u"secimpaneli_hostingbuton")), app.text(u"secim_hosting_text"));
    app.press(u"secimpaneli_hostingbuton");
    settle(shown);
    EXPECT_EQ(name_of(shown.widget(u"host_bitistarihi")), app.text(u"hep_t4"));

    app.press(u"bitistarihi_takvimi_ac");
    ASSERT_FALSE(app.date_picker.openings.empty());
    DateDialog picker;
    picker.open(2025, 2, 14, app.date_picker.openings.back().words, [](int, int, int) {});
    QDialog* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == u"takvim")
            dialog = qobject_cast<QDialog*>(top);
    ASSERT_NE(dialog, nullptr);
    auto* calendar = dialog->findChild<QCalendarWidget*>();
    EXPECT_EQ(name_of(calendar->findChild<QToolButton*>(u"qt_calendar_prevmonth"_s)), u"Previous month"_s);
    EXPECT_EQ(name_of(calendar->findChild<QToolButton*>(u"qt_calendar_nextmonth"_s)), u"Next month"_s);
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The lookup panel starts in its field, and Enter there starts the lookup.
TEST(ScreenReader, TheLookupStartsInItsFieldAndEnterLooksUp) {
    RenderedApp shown;
    AppDriver& app = shown.app;
    QApplication::setActiveWindow(shown.window.get());
    app.press(u"secim_paneligoster");
    app.press(u"secimpaneli_domainbuton");
    settle(shown);
    QTest::qWait(10); // the focus moves once the panels have settled
    auto* field = shown.widget<QLineEdit>(u"domain");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field);
    app.http.requests.clear();
    QTest::keyClicks(field, u"ornek.com"_s);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(app.shown(u"islemdevamediyor_paneli"));
    for (int step = 0; step < 20 && app.http.requests.empty(); ++step) {
        app.clock.advance_ms(50);
        settle(shown);
    }
    ASSERT_EQ(app.http.requests.size(), 1u);
    EXPECT_EQ(app.http.requests[0].form.at(1).second, u"ornek.com"_s);
}

} // namespace
