/*
 * Drives a started app through its contact, update and language buttons and through the push
 * messaging check, with fakes that record links, quit requests and push calls. The fixture stores
 * a language and link addresses before start-up; the tests then press elements by name and read
 * what was recorded. A push check stays pending until a test answers it, so the answer can also
 * come after the screen has been rebuilt. Records add up from start-up on, which is why tests
 * clear them, take a slice or compare totals.
 */
#include "app_driver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// where() lists visible panels in this order, and tests compare its result as a whole string, so
// reordering the names changes the expected texts.
const char16_t* const kPanels[] = {
    u"temelpanel",          u"secimpaneli",
    u"domainsorgulapaneli", u"domainmarket_paneli",
    u"dilpaneli",           u"hakkindapaneli",
    u"yardimpaneli",        u"kullaniciuyaripaneli",
    u"cikispaneli",         u"islemdevamediyor_paneli",
};

class MenuActions : public ::testing::Test {
protected:
    // The settings and the language go in before start(). With a language already stored, start-up
    // has none to pick and does not rebuild the screen for it.
    MenuActions() {
        app.context().link_settings =
            LinkSettings{u"tel://+905550001122"_s, u"mailto:destek@vade.example"_s,
                         u"https://vade.example/"_s, u"https://wa.me/905550001122"_s, QString()};
        app.seed_language(1);
        app.start();
        app.frames(2);
    }
    // Which panels show, the panel state and whether the menu is open.
    std::string where() {
        // With the about panel open and the menu shut this gives "9 temelpanel hakkindapaneli"; an
        // open menu would put " menu" right after the 9. Panels outside kPanels do not appear.
        QString seen = QString::number(app.shared().gosterilenpanel) +
                       (app.app().screen().controller().menuacik ? u" menu"_s : u""_s);
        for (const char16_t* panel : kPanels)
            if (app.shown(panel))
                seen += u" "_s + QString::fromUtf16(panel);
        return seen.toStdString();
    }
    // Counts the entries that contain this text since the app was created, so a second failed
    // check reads 2, not 1.
    int push_errors() {
        return static_cast<int>(
            app.log.errors.filter(u"Could not resolve all push messaging dependencies"_s).size());
    }
    AppDriver app;
};

TEST_F(MenuActions, EachContactButtonOpensItsAddressAndLeavesThePanelAsItWas) {
    const struct {
        const char16_t* button;
        QString address;
    } cases[] = {
        {u"telefonla_arama", u"tel://+905550001122"_s},
        {u"mail", u"mailto:destek@vade.example"_s},
        {u"websitesi", u"https://vade.example/"_s},
        {u"whatsup", u"https://wa.me/905550001122"_s},
    };
    // The menu is opened first and the about item shuts it again, which is why the expected text
    // below has no " menu" in it.
    app.press(u"hareketebasla");
    app.press(u"menu_hakkinda_buton");
    const std::string before = where();
    ASSERT_EQ(before, "9 temelpanel hakkindapaneli");
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.button).toStdString());
        // Emptied for each button, so the comparison below also fails if a press opens a second
        // address.
        app.links.opened.clear();
        app.press(c.button);
        app.frames(1);
        EXPECT_EQ(app.links.opened, QStringList{c.address});
        EXPECT_EQ(where(), before);
        EXPECT_EQ(app.services.quits, 0);
    }
}

TEST_F(MenuActions, AnEmptyContactAddressOpensNothing) {
    // The address is cleared after start-up and still decides what the press does, so it is looked
    // up at the press and not kept from the start.
    app.context().link_settings.mail_adresi.clear();
    app.press(u"mail");
    EXPECT_TRUE(app.links.opened.isEmpty());
    EXPECT_EQ(app.services.quits, 0);
}

TEST_F(MenuActions, UpdateOpensItsAddressIfAnyThenQuits) {
    const struct {
        QString address;
        QStringList opened;
    } cases[] = {
        {QString(), {}},
        {u"https://vade.example/indir"_s, {u"https://vade.example/indir"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        app.links.opened.clear();
        // The fake counts the request and the app runs on, so the second row can use the same app
        // once the counter is back at 0.
        app.services.quits = 0;
        app.context().link_settings.guncelleme_adresi = c.address;
        app.press(u"hareketebasla");
        app.press(u"uygulama_guncelle_buton");
        EXPECT_EQ(app.links.opened, c.opened);
        EXPECT_EQ(app.services.quits, 1);
        EXPECT_TRUE(app.context().db.startDB() != nullptr)
            << "the quit handler closes the database, not the button";
        app.press(u"gerihareket");
    }
}

TEST_F(MenuActions, PushUnavailableLogsOneErrorPerStartUpAndOnceMoreAfterALanguageChange) {
    ASSERT_EQ(app.push.checks.size(), 1u) << "one check per start-up";
    EXPECT_EQ(push_errors(), 0) << "start-up does not wait for the check";

    // Answering takes the check off the pending list. The size of 1 after the language change is
    // therefore the new check alone.
    app.push.answer({false, u"UnavailableMissing"_s});
    EXPECT_EQ(push_errors(), 1);
    EXPECT_TRUE(app.log.has_error(u"UnavailableMissing"_s)) << "the error names the status";
    EXPECT_EQ(app.push.starts, 0);
    app.frames(3);
    EXPECT_EQ(push_errors(), 1);

    app.press(u"menu_dil_buton");
    // Language 4 differs from the stored 1. Saving it rebuilds the screen, and the new screen's
    // start-up asks again.
    app.element(u"dil").select(4);
    app.press(u"dilpaneli_kaydetbuton");
    app.frames(2);
    ASSERT_EQ(app.push.checks.size(), 1u) << "the rebuilt screen's start-up checks again";
    app.push.answer({false, u"UnavailableMissing"_s});
    EXPECT_EQ(push_errors(), 2);
    EXPECT_EQ(app.push.starts, 0);
}

TEST_F(MenuActions, PushAvailableStartsTheClientWhoseHandlersOnlyLog) {
    // Remembers how long the log was, so mid() below returns just the entries added from here on.
    // The exact comparison also shows that starting the client logs no information of its own.
    const qsizetype infos = app.log.infos.size();
    app.push.answer({true, u"Available"_s});
    EXPECT_EQ(push_errors(), 0);
    ASSERT_EQ(app.push.starts, 1);

    app.push.token_handler(u"client"_s, u"secret-token-7f3a"_s);
    app.push.message_handler(u"client"_s, platform::PushMessage{u"operator-42"_s});
    const QStringList logged = app.log.infos.mid(infos);
    EXPECT_EQ(logged, (QStringList{u"Received a registration token"_s,
                                   u"Received a new message from: operator-42"_s}));
    // Searches the whole log, errors included, and not just the slice above.
    EXPECT_FALSE((app.log.infos + app.log.errors).join(u'\n').contains(u"secret-token"_s))
        << "never the token";
    EXPECT_EQ(where(), "0 temelpanel") << "a push message shows nothing";
}

TEST_F(MenuActions, ACheckAnsweredAfterItsScreenIsGoneStillOnlyLogs) {
    app.press(u"menu_dil_buton");
    app.element(u"dil").select(0);
    app.press(u"dilpaneli_kaydetbuton");
    app.frames(2);
    // Nothing has been answered yet, so the check of the replaced screen waits beside that of the
    // new one. The single answer below serves both, hence two starts.
    ASSERT_EQ(app.push.checks.size(), 2u);
    app.push.answer({true, u"Available"_s});
    EXPECT_EQ(app.push.starts, 2) << "each start hands over the handlers afresh, in place of the last";
    app.push.message_handler(u"client"_s, platform::PushMessage{u"operator-42"_s});
    EXPECT_TRUE(app.log.infos.contains(u"Received a new message from: operator-42"_s));
}

} // namespace
