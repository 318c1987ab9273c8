/*
 * Checks where the side menu comes to rest when presses interrupt its slide. The fixture presses
 * through the app driver and draws a frame after each press, then lets real time pass while the
 * event loop moves the card. The outcome is read from the widgets: whether the layer is visible
 * and where the card's left edge lies.
 */
#include "desktop/side_menu_slide.h"
#include "rendered_app.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The side menu in the real window: whatever is pressed while it slides, it ends fully open or fully
// closed, as the last press asked.
class SideMenu : public ::testing::Test {
protected:
    void SetUp() override {
        layer = shown.widget(u"yanpanel");
        card = shown.widget(u"yanpanel_icerik");
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(card, nullptr);
    }
    void press(QStringView button) {
        app.press(button);
        window->frame();
    }
    void back() {
        app.press_back();
        window->frame();
    }
    void part_of_a_slide() { QTest::qWait(SideMenuSlide::kSlideMs / 3); }
    // Twice the slide's length, so that a slide begun just before has ended when the position is
    // read.
    void settle() { QTest::qWait(2 * SideMenuSlide::kSlideMs); }
    bool fully_open() { return layer->isVisible() && card->x() == 0; }
    // Both conditions count: a card 300 pixels wide must rest at exactly x = -300, so a slide that
    // stopped halfway fails even when the layer is hidden.
    bool fully_closed() { return !layer->isVisible() && card->x() == -card->width(); }

    // This must stay the first member, because app and window below are initialised from it.
    RenderedApp shown;
    AppDriver& app = shown.app;
    MainWindow* window = shown.window.get();
    QWidget* layer = nullptr;
    QWidget* card = nullptr;
};

TEST_F(SideMenu, SlidesInAndOut) {
    EXPECT_TRUE(fully_closed());
    press(u"hareketebasla");
    EXPECT_TRUE(layer->isVisible());
    EXPECT_LT(card->x(), 0) << "it slides in rather than jumps";
    settle();
    EXPECT_TRUE(fully_open());
    EXPECT_EQ(card->width(), static_cast<int>(window->width() * SideMenuSlide::kWidthShare));
    press(u"gerihareket");
    settle();
    EXPECT_TRUE(fully_closed());
}

TEST_F(SideMenu, ABackKeyDuringTheSlideInClosesItFully) {
    press(u"hareketebasla");
    part_of_a_slide();
    back();
    settle();
    EXPECT_TRUE(fully_closed());
    EXPECT_FALSE(app.app().screen().controller().menuacik);
}

TEST_F(SideMenu, OpeningAgainDuringTheSlideOutOpensItFully) {
    press(u"hareketebasla");
    settle();
    press(u"gerihareket");
    part_of_a_slide();
    press(u"hareketebasla");
    settle();
    EXPECT_TRUE(fully_open());
}

TEST_F(SideMenu, AMenuItemDuringTheSlideClosesItAndOpensItsPanel) {
    press(u"hareketebasla");
    part_of_a_slide();
    press(u"menu_yardim_buton");
    settle();
    EXPECT_TRUE(fully_closed());
    EXPECT_TRUE(window->renderer().widget_of(app.element(u"yardimpaneli"))->isVisible());
}

} // namespace
