#include "desktop/side_menu_slide.h"
#include "rendered_app.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool inside(const QWidget* widget, const QWidget* ancestor) {
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor)
            return true;
    return false;
}

// What the user would click in the middle of `card`.
QString under_centre_of(MainWindow& window, QWidget& card) {
    QWidget* top = window.childAt(card.mapTo(&window, card.rect().center()));
    return top ? top->objectName() : u"nothing"_s;
}

// A panel the screen does not show at the start has no widgets until it is shown; then it is built
// whole, with its controls where the renderer says they are.
TEST(PanelBuilding, APanelIsBuiltWhenFirstShown) {
    RenderedApp shown;
    MainWindow& window = *shown.window;
    EXPECT_EQ(window.findChild<QWidget*>(u"dilpaneli"_s), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>(u"dilpaneli_kaydetbuton"_s), nullptr);

    shown.app.press(u"menu_dil_buton");
    window.frame();
    QCoreApplication::processEvents();
    auto* panel = window.findChild<QWidget*>(u"dilpaneli"_s);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    auto* save = window.findChild<QPushButton*>(u"dilpaneli_kaydetbuton"_s);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    EXPECT_FALSE(save->size().isEmpty()) << "laid out in the frame that shows it";
    EXPECT_EQ(shown.widget(u"dilpaneli_kaydetbuton"), save);
    EXPECT_EQ(save->text(), shown.app.text(u"dilpaneli_kaydetbuton"));

    // Closed and opened again, it is the same panel.
    shown.app.press_back();
    window.frame();
    EXPECT_FALSE(panel->isVisible());
    shown.app.press(u"menu_dil_buton");
    window.frame();
    EXPECT_EQ(window.findChild<QWidget*>(u"dilpaneli"_s), panel);
    EXPECT_TRUE(panel->isVisible());
}

// Asked for before it is shown (a test, a focus move), a panel is built hidden.
TEST(PanelBuilding, APanelAskedForIsBuiltHidden) {
    RenderedApp shown;
    QWidget* save = shown.widget(u"dilpaneli_kaydetbuton");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isVisible());
    ASSERT_NE(shown.widget(u"dilpaneli"), nullptr);
    EXPECT_TRUE(shown.widget(u"dilpaneli")->isHidden());
    EXPECT_TRUE(shown.widget(u"temelpanel")->isVisible());
}

// However late a panel is built, it lies where the screen's order puts it: above the panels before
// it, beneath those after it, whichever of them was built first.
TEST(PanelBuilding, APanelBuiltLateLiesInTheScreensOrder) {
    struct Case {
        QString first, second, on_top, top_card;
    };
    const Case cases[] = {
        // The alert comes after the language panel in the screen: it covers it either way.
        {u"kullaniciuyaripaneli"_s, u"dilpaneli"_s, u"kullaniciuyaripaneli"_s,
         u"kullaniciuyaripaneli_kart"_s},
        {u"dilpaneli"_s, u"kullaniciuyaripaneli"_s, u"kullaniciuyaripaneli"_s,
         u"kullaniciuyaripaneli_kart"_s},
        // The busy notice lies over the alert.
        {u"islemdevamediyor_paneli"_s, u"kullaniciuyaripaneli"_s, u"islemdevamediyor_paneli"_s,
         u"islemdevam_kart"_s},
    };
    for (const Case& c : cases) {
        const std::string where = c.first.toStdString() + " then " + c.second.toStdString();
        RenderedApp shown;
        MainWindow& window = *shown.window;
        shown.app.element(c.first).set_active(true);
        window.frame();
        shown.app.element(c.second).set_active(true);
        window.frame();
        QCoreApplication::processEvents();

        QWidget* card = shown.widget(c.top_card);
        ASSERT_NE(card, nullptr) << where;
        ASSERT_TRUE(card->isVisible()) << where;
        EXPECT_TRUE(inside(window.childAt(card->mapTo(&window, card->rect().center())), card))
            << where << ": " << c.on_top.toStdString() << " lies under "
            << under_centre_of(window, *card).toStdString();
    }
}

// The side menu, closed at the start, has no widgets until it first opens; then it slides in over the
// panels, and an alert shown while it is open still lies over it.
TEST(PanelBuilding, TheSideMenuIsBuiltWhenFirstOpenedAndLiesInTheScreensOrder) {
    RenderedApp shown;
    MainWindow& window = *shown.window;
    EXPECT_EQ(window.findChild<QWidget*>(u"yanpanel_icerik"_s), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>(u"menu_dil_buton"_s), nullptr);

    shown.app.press(u"hareketebasla");
    window.frame();
    QTest::qWait(2 * SideMenuSlide::kSlideMs);
    auto* card = window.findChild<QWidget*>(u"yanpanel_icerik"_s);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->x(), 0) << "fully open";
    auto* item = window.findChild<QWidget*>(u"menu_dil_buton"_s);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(inside(window.childAt(item->mapTo(&window, item->rect().center())), item))
        << "the menu lies under " << under_centre_of(window, *item).toStdString();

    shown.app.element(u"kullaniciuyaripaneli").set_active(true);
    window.frame();
    QCoreApplication::processEvents();
    QWidget* alert = shown.widget(u"kullaniciuyaripaneli_kart");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(inside(window.childAt(alert->mapTo(&window, alert->rect().center())), alert))
        << "the alert lies under " << under_centre_of(window, *alert).toStdString();
}

// A button whose caption is a label keeps its width when the focus comes to it, however its panel is
// laid out after that: the focus frame is drawn over its padding.
TEST(PanelBuilding, ACaptionedButtonKeepsItsWidthWithTheFocus) {
    RenderedApp shown;
    MainWindow& window = *shown.window;
    shown.app.press(u"menu_dil_buton");
    window.frame();
    QCoreApplication::processEvents();
    auto* back = qobject_cast<QPushButton*>(shown.widget(u"dilpaneli_geri_buton"));
    ASSERT_NE(back, nullptr);
    back->clearFocus();
    QCoreApplication::processEvents();
    const int width = back->width();

    back->setFocus(Qt::TabFocusReason);
    window.resize(window.width() + 20, window.height()); // lays the panel out with the focus in it
    QCoreApplication::processEvents();
    ASSERT_TRUE(back->hasFocus());
    EXPECT_EQ(back->width(), width);
}

} // namespace
