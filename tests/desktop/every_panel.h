#pragma once

#include "desktop/side_menu_slide.h"
#include "rendered_app.h"

#include <QString>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Shows every panel of the real window in turn (the main panel first, each panel in front of it on
// its own, the side menu last; the lists need two rows at least) and calls `check` with the name of the panel
// in front.
inline void for_each_panel(RenderedApp& shown, const std::function<void(const QString&)>& check) {
    using namespace Qt::StringLiterals;
    static const QString panels[] = {
        u"secimpaneli"_s,
        u"domainsorgulapaneli"_s,
        u"hosting_eklepaneli"_s,
        u"domain_eklepaneli"_s,
        u"coklu_domain_eklepaneli"_s,
        u"hosting_gun_paneli"_s,
        u"domaindetaypaneli"_s,
        u"domainmarket_paneli"_s,
        u"hakkindapaneli"_s,
        u"dilpaneli"_s,
        u"yardimpaneli"_s,
        u"domainsonuclistele_paneli"_s,
        u"kullaniciuyaripaneli"_s,
        u"islemdevamediyor_paneli"_s,
        u"cikispaneli"_s,
        u"silme_secim_paneli"_s,
        u"satisbilgileripaneli"_s,
        u"satistancikaronay_paneli"_s,
        u"csv_onizleme_paneli"_s,
        u"settings_panel"_s,
    };
    MainWindow& window = *shown.window;
    // With two rows picked, so that the bar of picked rows shows too.
    ui::Element& list = shown.app.element(u"hizmetlistesi");
    list.select_rows({0, 1});
    window.frame();
    QCoreApplication::processEvents();
    check(u"temelpanel"_s);
    list.select_rows({});
    for (const QString& panel : panels) {
        ui::Element& element = shown.app.element(panel);
        // The settings panel closes itself at the next frame unless it was opened as the menu opens it.
        if (panel == u"settings_panel")
            shown.app.press(u"menu_settings_buton");
        else
            element.set_active(true);
        window.frame();
        QCoreApplication::processEvents();
        // A panel that is not in front would be walked as an empty one.
        EXPECT_TRUE(shown.window->renderer().widget_of(element)->isVisible()) << panel.toStdString();
        check(panel);
        if (panel == u"settings_panel")
            shown.app.press(u"settings_back");
        else
            element.set_active(false);
    }
    window.frame();
    shown.app.press(u"hareketebasla");
    window.frame();
    QTest::qWait(3 * SideMenuSlide::kSlideMs);
    check(u"yanpanel"_s);
}
