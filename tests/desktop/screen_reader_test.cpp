#include "desktop/date_dialog.h"
#include "rendered_app.h"
#include "test_record.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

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

// A message comes to the front as an alert named by its text, which its OK button is described by;
// what lies behind it reports itself as not showing until the message goes, and a second message that
// replaces the first is announced again.
TEST(ScreenReader, AMessageIsAnAlertAndHidesWhatIsBehindIt) {
    RenderedApp shown({test_record(1, u"example.com"_s, u"2025-06-20"_s)});
    AppDriver& app = shown.app;
    // What a screen reader would be told; offscreen, Qt itself tells no one.
    std::vector<std::pair<QObject*, QAccessible::Event>> heard;
    shown.window->renderer().tell_accessibility([&heard](QAccessibleEvent* event) {
        heard.push_back({event->object(), event->type()});
    });
    QWidget* card = shown.widget(u"kullaniciuyaripaneli_kart");
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(shown.widget(u"temelpanel"));
    EXPECT_FALSE(main->state().invisible);

    for (const QString& message : {u"The first message."_s, u"The second message."_s}) {
        SCOPED_TRACE(message.toStdString());
        heard.clear();
        app.app().screen().controller().uyari_goster(message);
        settle(shown);
        const auto alerts = std::count(heard.begin(), heard.end(),
                                       std::pair<QObject*, QAccessible::Event>{card, QAccessible::Alert});
        EXPECT_EQ(alerts, 1);
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(card);
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(alert->text(QAccessible::Name), message);
        EXPECT_FALSE(alert->state().invisible);
        QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(shown.widget(u"uyaripaneli_kapat"));
        EXPECT_EQ(ok->text(QAccessible::Name), app.text(u"up_tamam"));
        EXPECT_EQ(ok->text(QAccessible::Description), message);
        EXPECT_TRUE(main->state().invisible) << "the main panel lies behind the alert";
    }
    app.press(u"uyaripaneli_kapat");
    settle(shown);
    EXPECT_FALSE(main->state().invisible);

    // A panel the user fills in is no message, and a record's detail covers the list in a narrow window.
    app.element(u"satisbilgileripaneli").set_active(true);
    settle(shown);
    EXPECT_NE(QAccessible::queryAccessibleInterface(shown.widget(u"satisbilgileripaneli_kart"))->role(),
              QAccessible::AlertMessage);
    app.element(u"satisbilgileripaneli").set_active(false);
    app.rows()[0]->click();
    settle(shown);
    ASSERT_TRUE(app.shown(u"domaindetaypaneli"));
    EXPECT_TRUE(main->state().invisible);
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(shown.widget(u"domaindetaypaneli"))->state().invisible);
}

// Drop-downs are named by what they choose, in every language, and their value is the choice.
TEST(ScreenReader, DropdownsAreNamedByWhatTheyChoose) {
    const std::pair<const char16_t*, const char16_t*> named[] = {
        {u"d_kategoriler", u"satisbilgileripaneli"},
        {u"nedenler", u"satistancikaronay_paneli"},
        {u"dil", u"dilpaneli"},
        {u"kind_filter", u"temelpanel"},
        {u"order_choice", u"temelpanel"},
    };
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        RenderedApp shown({}, dil);
        AppDriver& app = shown.app;
        for (const auto& [name, panel] : named) {
            const std::string where =
                Localizations::code(dil).toStdString() + " " + QString::fromUtf16(name).toStdString();
            app.element(QStringView(panel)).set_active(true);
            settle(shown);
            auto* combo = shown.widget<QComboBox>(QStringView(name));
            ASSERT_NE(combo, nullptr) << where;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(combo);
            EXPECT_EQ(node->role(), QAccessible::ComboBox) << where;
            EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << where;
            EXPECT_NE(node->text(QAccessible::Name), combo->currentText()) << where;
            EXPECT_EQ(node->text(QAccessible::Name), combo->accessibleName()) << where;
            EXPECT_EQ(node->text(QAccessible::Value), combo->currentText()) << where;
            if (QStringView(panel) != u"temelpanel")
                app.element(QStringView(panel)).set_active(false);
        }
    }
    // The offer's and the withdrawal's are named by their captions, "Category" and "Reason".
    RenderedApp shown;
    EXPECT_EQ(name_of(shown.widget(u"d_kategoriler")), shown.app.text(u"sbp_t2"));
    EXPECT_EQ(name_of(shown.widget(u"nedenler")), shown.app.text(u"scp_t2"));
}

// A value shown under its caption is read with it: the days left on the hosting details, which follow
// the stored dates.
TEST(ScreenReader, TheDaysLeftAreReadWithTheirCaption) {
    RenderedApp shown({test_record(2, u"atlas-hosting"_s, u"2025-06-20"_s)});
    AppDriver& app = shown.app;
    app.rows()[0]->click();
    settle(shown);
    ASSERT_TRUE(app.shown(u"hosting_gun_paneli"));
    const QString days = app.text(u"hgp_kalangunsayisi");
    ASSERT_FALSE(days.isEmpty());
    EXPECT_EQ(name_of(shown.widget(u"hgp_kalangunsayisi")), app.text(u"htp_t13") + u": "_s + days);
    EXPECT_EQ(name_of(shown.widget(u"dgp_kalangunsayisi")), QString()) << "no days, no name";
}

} // namespace
