#include "desktop/side_menu_slide.h"
#include "rendered_app.h"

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

// The alert, busy and exit panels lie over the side menu: what the user clicks in the middle of the
// window is the overlay's card, not a menu item under it.
TEST(Overlays, LieAboveTheOpenSideMenu) {
    const std::pair<QString, QString> overlays[] = {
        {u"cikispaneli"_s, u"cikispaneli_kart"_s},
        {u"kullaniciuyaripaneli"_s, u"kullaniciuyaripaneli_kart"_s},
        {u"islemdevamediyor_paneli"_s, u"islemdevam_kart"_s},
    };
    for (const auto& [overlay, card_name] : overlays) {
        RenderedApp shown;
        AppDriver& app = shown.app;
        MainWindow& window = *shown.window;
        app.press(u"hareketebasla");
        window.frame();
        QTest::qWait(2 * SideMenuSlide::kSlideMs);
        if (overlay == u"cikispaneli")
            app.press(u"menu_cikis_buton"); // the menu's own Exit item
        else
            app.element(overlay).set_active(true);
        window.frame();
        QCoreApplication::processEvents();

        QWidget* card = shown.widget(card_name);
        ASSERT_NE(card, nullptr) << overlay.toStdString();
        ASSERT_TRUE(card->isVisible()) << overlay.toStdString();
        const QPoint centre = card->mapTo(&window, card->rect().center());
        EXPECT_TRUE(inside(window.childAt(centre), card))
            << overlay.toStdString() << " lies under "
            << (window.childAt(centre) ? window.childAt(centre)->objectName().toStdString() : "nothing");
    }
}

// ... and the side menu over whichever panel it was opened on.
TEST(Overlays, TheSideMenuLiesAboveThePanels) {
    RenderedApp shown;
    AppDriver& app = shown.app;
    MainWindow& window = *shown.window;
    app.press(u"menu_yardim_buton");
    window.frame();
    app.press(u"hareketebasla");
    window.frame();
    QTest::qWait(2 * SideMenuSlide::kSlideMs);
    QWidget* item = shown.widget(u"menu_home_buton");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(shown.widget(u"yardimpaneli")->isVisible());
    const QPoint centre = item->mapTo(&window, item->rect().center());
    EXPECT_TRUE(inside(window.childAt(centre), item));
}

} // namespace
