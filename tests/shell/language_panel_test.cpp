#include "app_driver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LanguagePanel : public ::testing::Test {
protected:
    void start(int dil) {
        app.seed_language(dil);
        screens = 0;
        app.app().on_screen_built([this](Screen&) { ++screens; });
        app.start();
        app.frames(2);
        app.press(u"menu_dil_buton");
    }
    int stored() {
        int dil = -1;
        app.context().db.ayar_oku(dil);
        return dil;
    }
    AppDriver app;
    int screens = 0;
};

TEST_F(LanguagePanel, TheLanguageInUseChangesNothing) {
    start(1);
    app.press(u"dilpaneli_kaydetbuton");
    app.frames(1);
    EXPECT_EQ(screens, 1);
    EXPECT_TRUE(app.shown(u"dilpaneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 10);
}

TEST_F(LanguagePanel, AnotherLanguageIsStoredAndTheScreenRebuiltInIt) {
    start(1);
    app.shared().secilenhizmetID = 42; // shared state that the rebuild must keep
    const sqlite3* connection = app.context().db.startDB();
    app.element(u"dil").select(3); // French
    app.press(u"dilpaneli_kaydetbuton");
    EXPECT_EQ(app.shared().dildegeri, 1) << "start-up reads the stored index back";
    app.frames(1);
    EXPECT_EQ(screens, 2);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(app.shared().dildegeri, 3);
    EXPECT_EQ(app.text(u"tp_t1"), u"À venir"_s);
    EXPECT_EQ(app.element(u"dil").options(), DisplayedValues::language_names()) << "each in its own tongue";
    EXPECT_EQ(app.element(u"dil").selected(), 3);
    EXPECT_EQ(app.element(u"nedenler").options(), (QStringList{u"Vendu"_s, u"J'ai changé d'avis"_s}));
    EXPECT_EQ(app.element(u"nedenler").selected(), 0);
    EXPECT_FALSE(app.shown(u"dilpaneli")) << "the rebuilt screen starts on the main panel";
    EXPECT_EQ(app.shared().gosterilenpanel, 0);
    EXPECT_EQ(app.shared().secilenhizmetID, 42);
    EXPECT_EQ(app.context().db.startDB(), connection) << "the connection outlives the screen";
}

TEST_F(LanguagePanel, AboutTextAndHelpPageFollowTheLanguage) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        AppDriver each;
        each.seed_language(dil);
        each.start();
        for (int other = 0; other < Localizations::kLanguageCount; ++other) {
            const QString code = Localizations::code(other);
            EXPECT_EQ(each.element(u"hp_"_s + code + u"text"_s).active(), other == dil)
                << dil << " " << other;
            EXPECT_EQ(each.element(u"yp_"_s + code + u"panel"_s).active(), other == dil)
                << dil << " " << other;
            EXPECT_FALSE(each.text(u"hp_"_s + code + u"text"_s).isEmpty());
            EXPECT_FALSE(each.text(u"yp_"_s + code + u"panel"_s).isEmpty());
        }
    }
}

TEST_F(LanguagePanel, TheFirstWithdrawalReasonIsSelectedInEveryLanguage) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        AppDriver each;
        each.seed_language(dil);
        each.start();
        const ui::Element& reasons = each.element(u"nedenler");
        ASSERT_EQ(reasons.options().size(), 2) << dil;
        EXPECT_EQ(reasons.selected(), 0) << dil;
    }
}

TEST_F(LanguagePanel, AStoredIndexOutsideTheSixReadsTurkishWithEmptyLists) {
    app.seed_language(42);
    app.start();
    EXPECT_EQ(app.text(u"tp_t1"), u"Yaklaşan"_s);
    EXPECT_TRUE(app.element(u"dil").options().isEmpty());
    EXPECT_TRUE(app.element(u"nedenler").options().isEmpty());
    EXPECT_EQ(app.element(u"nedenler").selected(), -1) << "nothing to select";
    for (int other = 0; other < Localizations::kLanguageCount; ++other)
        EXPECT_FALSE(app.element(u"hp_"_s + Localizations::code(other) + u"text"_s).active());
}

} // namespace
