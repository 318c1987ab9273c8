/*
 * Drives a rendered window with simulated key presses and checks where the focus lands and which
 * panel is shown. Each press goes to the widget that has the focus at that moment, and the window
 * is then given a frame and its pending events before anything is checked. The tests open panels
 * through the app driver or its buttons and put the focus on a starting widget directly, so that
 * only the key under test is left to prove.
 */
#include "rendered_app.h"
#include "test_record.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The real window driven by the keyboard alone.
class Keyboard : public ::testing::Test {
protected:
    // Without an active window QApplication::focusWidget() is null, and key() would have no widget
    // to send its press to.
    void SetUp() override {
        QApplication::setActiveWindow(shown.window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window.get()));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        settle();
    }
    // A frame for the controller, then the queued focus moves.
    void settle() {
        shown.window->frame();
        QCoreApplication::processEvents();
    }
    // Activates the panel directly, without the buttons that normally lead to it.
    void open(QStringView panel) {
        app.element(panel).set_active(true);
        settle();
    }
    QWidget* widget(QStringView name) { return shown.widget(name); }

    // The two kinds differ in what Enter opens: the first record leads to domaindetaypaneli, the
    // second to hosting_gun_paneli.
    RenderedApp shown{{test_record(1, u"first.com"_s, u"2025-03-20"_s),
                       test_record(2, u"hosting-plan"_s, u"2025-04-01"_s)}};
    // Declared after shown, since members are initialised in order and this one refers into it.
    AppDriver& app = shown.app;
};

TEST_F(Keyboard, TabGoesRoundThePanelInFrontOnly) {
    open(u"hosting_eklepaneli");
    QWidget* panel = widget(u"hosting_eklepaneli");
    ASSERT_TRUE(panel->isAncestorOf(QApplication::focusWidget()))
        << "the focus moves into the panel that opens";

    // 40 steps are three full rounds of 12 and 4 more, so a Tab that leaves the panel at the
    // wrap-around is caught as well.
    std::vector<QWidget*> forward;
    for (int i = 0; i < 40; ++i) {
        key(Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(panel->isAncestorOf(focused))
            << "step " << i << ": " << focused->objectName().toStdString();
        forward.push_back(focused);
    }
    // Round and round: back button, two inputs, two date fields each with its picker button, four
    // toggles, the save button.
    EXPECT_EQ(forward[0], forward[12]);
    // Equal widgets 12 steps apart could still hide a shorter cycle; 12 different ones in all rule
    // that out.
    EXPECT_EQ(std::set<QWidget*>(forward.begin(), forward.end()).size(), 12u);
    key(Qt::Key_Backtab);
    // The last Tab landed on forward[39], so one step back is forward[38].
    EXPECT_EQ(QApplication::focusWidget(), forward[38]);
}

TEST_F(Keyboard, SpaceAndEnterPressTheFocusedButton) {
    const std::pair<Qt::Key, const char16_t*> presses[] = {
        {Qt::Key_Space, u"space"}, {Qt::Key_Return, u"return"}, {Qt::Key_Enter, u"enter"}};
    for (const auto& [press, name] : presses) {
        widget(u"secim_paneligoster")->setFocus(Qt::TabFocusReason);
        key(press);
        EXPECT_TRUE(app.shown(u"secimpaneli")) << QString::fromUtf16(name).toStdString();
        EXPECT_TRUE(widget(u"secimpaneli")->isAncestorOf(QApplication::focusWidget()));
        // Closed again so that the next key has to open the panel itself.
        app.element(u"secimpaneli").set_active(false);
        settle();
    }
}

TEST_F(Keyboard, ArrowsMoveThroughTheRowsAndEnterOpensOne) {
    auto* list = qobject_cast<QListView*>(widget(u"hizmetlistesi"));
    ASSERT_NE(list, nullptr);
    list->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(list->currentIndex().row(), 0) << "the first row is current once the list has focus";
    // With two rows the current row goes 0, 1, 1: the second Down neither wraps round nor leaves
    // the list.
    key(Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1) << "the last row stays current";
    key(Qt::Key_Return);
    EXPECT_TRUE(app.shown(u"hosting_gun_paneli"));
    EXPECT_EQ(app.text(u"hgp_isim"), u"hosting-plan"_s);
    EXPECT_FALSE(app.shown(u"domaindetaypaneli"));

    // Back on the list, row 1 is still current, so one Up reaches row 0. This time the keypad's
    // Enter opens the record, where Return did before.
    app.press(u"host_gun_paneli_geri_buton");
    list->setFocus(Qt::TabFocusReason);
    settle();
    key(Qt::Key_Up);
    key(Qt::Key_Enter);
    EXPECT_TRUE(app.shown(u"domaindetaypaneli"));
    EXPECT_EQ(app.text(u"dgp_domain"), u"first.com"_s);
}

// Escape is the back key whatever has the focus: an input, a date button, a toggle, a button, a
// list of choices, the list of rows.
TEST_F(Keyboard, EscapeIsTheBackKeyWhereverTheFocusIs) {
    // One starting point for Escape: the buttons in presses are pressed in order, focused then
    // gets the focus, and panel is looked up after the key. An empty presses list starts from the
    // main panel.
    struct Case {
        std::vector<const char16_t*> presses; // what opens the panel
        const char16_t* focused;
        const char16_t* panel;
        bool shown_after; // the back key closes the panel, or (on the main panel) asks to exit
    };
    const std::vector<Case> cases = {
        {{u"secim_paneligoster", u"secimpaneli_hostingbuton"}, u"host_isim", u"hosting_eklepaneli", false},
        {{u"secim_paneligoster", u"secimpaneli_hostingbuton"},
         u"kayittarihi_takvimi_ac",
         u"hosting_eklepaneli",
         false},
        {{u"secim_paneligoster", u"secimpaneli_hostingbuton"},
         u"toggle_host_3gun",
         u"hosting_eklepaneli",
         false},
        {{u"secim_paneligoster", u"secimpaneli_hostingbuton"},
         u"hosting_kaydet_buton",
         u"hosting_eklepaneli",
         false},
        {{u"menu_dil_buton"}, u"dil", u"dilpaneli", false},
        {{}, u"hizmetlistesi", u"cikispaneli", true},
    };
    for (const Case& c : cases) {
        const std::string where = QString::fromUtf16(c.focused).toStdString();
        for (const char16_t* press : c.presses) {
            app.press(QStringView(press));
            settle();
        }
        widget(QStringView(c.focused))->setFocus(Qt::TabFocusReason);
        // setFocus has no immediate effect on a hidden or disabled widget; Escape would then go
        // elsewhere and the case would prove nothing about this one.
        ASSERT_EQ(QApplication::focusWidget(), widget(QStringView(c.focused))) << where;
        key(Qt::Key_Escape);
        settle();
        EXPECT_EQ(app.shown(QStringView(c.panel)), c.shown_after) << where;
        // Declines the question about leaving, so that the window is back on the main panel.
        if (c.shown_after)
            app.press(u"cikispaneli_vazgec");
        settle();
    }
}

} // namespace
