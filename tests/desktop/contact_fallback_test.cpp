/*
 * Presses the contact and update buttons of a rendered app whose link opener is told through
 * can_open whether to succeed, then checks what the about panel shows. The opener records the
 * addresses it is asked to open and the texts copied. A frame is run after a press before the
 * result is read, so that the window has caught up with the app's state.
 */
#include "rendered_app.h"
#include "shell/contact_address.h"
#include "shell/desktop_lines.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ContactFallback, ShowsTheNumberOrAddressWithoutItsScheme) {
    const std::pair<QString, QString> cases[] = {
        {u"tel://+900000000000"_s, u"+900000000000"_s},
        {u"tel:+49 30 1234"_s, u"+49 30 1234"_s},
        {u"mailto:support@vade.example"_s, u"support@vade.example"_s},
        {u"MAILTO:Support@Vade.example"_s, u"Support@Vade.example"_s},
        {u"https://wa.me/900000000000"_s, u"https://wa.me/900000000000"_s},
    };
    for (const auto& [address, shown] : cases)
        EXPECT_EQ(contact_shown_form(address), shown) << address.toStdString();
}

// A contact button whose address nothing on the desktop opens shows the address on the about panel,
// in the interface language, with a button that copies it; one that opens hides it again.
TEST(ContactFallback, AnAddressNothingOpensIsShownToBeCopied) {
    // Each language gets a new app, so the opened and copied lists start empty and can be compared
    // exactly.
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        RenderedApp shown({}, dil);
        AppDriver& app = shown.app;
        Localizations& lines = app.context().localizations;
        app.context().link_settings.telefon_adresi = u"tel://+900000000000"_s;
        app.context().link_settings.mail_adresi = u"mailto:support@vade.example"_s;
        app.press(u"menu_hakkinda_buton");
        app.links.can_open = false;
        app.press(u"telefonla_arama");
        shown.window->frame();
        QCoreApplication::processEvents();
        const std::string where = Localizations::code(dil).toStdString();
        // The address is recorded even though opening it fails. This must hold before front() is
        // called below, which needs a list that is not empty.
        ASSERT_EQ(app.links.opened.size(), 1) << where;
        auto* address = shown.widget<QLabel>(u"iletisim_yedegi_adres");
        ASSERT_TRUE(address && address->isVisible()) << where;
        const QString number = contact_shown_form(app.links.opened.front());
        EXPECT_EQ(address->text(), number) << where;
        EXPECT_TRUE(shown.widget(u"iletisim_yedegi_metni")->isVisible()) << where;
        EXPECT_EQ(app.text(u"iletisim_yedegi_metni"), lines.language(dil, desktop_lines::kContactFallback))
            << where;
        auto* copy = shown.widget<QAbstractButton>(u"iletisim_kopyala_buton");
        ASSERT_TRUE(copy && copy->isVisible()) << where;
        QTest::mouseClick(copy, Qt::LeftButton);
        shown.window->frame();
        EXPECT_EQ(app.links.copied, QStringList{number}) << where;
        EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), lines.language(dil, desktop_lines::kContactCopied))
            << where;
        app.press(u"uyaripaneli_kapat");

        // The fallback is still up from the failed call, so a different button that succeeds must
        // be enough to hide it.
        app.links.can_open = true;
        app.press(u"mail");
        shown.window->frame();
        EXPECT_FALSE(app.shown(u"iletisim_yedegi")) << where;
    }
}

// The update button quits once the update page opens; when nothing opens it, the app stays and the
// about panel shows the address.
TEST(ContactFallback, AnUpdateNothingOpensKeepsTheAppOpen) {
    // A new app for each outcome keeps the quit count exact: 1 when the page opens, 0 when it does
    // not.
    for (const bool opens : {true, false}) {
        RenderedApp shown;
        AppDriver& app = shown.app;
        app.context().link_settings.guncelleme_adresi = u"https://vade.example/update"_s;
        app.links.can_open = opens;
        app.press(u"uygulama_guncelle_buton");
        shown.window->frame();
        EXPECT_EQ(app.services.quits, opens ? 1 : 0) << opens;
        EXPECT_EQ(app.shown(u"iletisim_yedegi"), !opens);
        EXPECT_EQ(app.shown(u"hakkindapaneli"), !opens);
        if (!opens) {
            EXPECT_EQ(app.text(u"iletisim_yedegi_adres"), u"https://vade.example/update"_s);
        }
    }
}

} // namespace
