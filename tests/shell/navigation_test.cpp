/*
 * Checks which panel is in front after the back key, a back button or a menu item, and what
 * happens to the menu, the alert and the exit question. The state number in gosterilenpanel says
 * where the user is, while each panel has its own visibility, so the tests check both. Tables pair
 * a starting state with the expected one; enter() sets up the start by hand, one press follows,
 * and the result is compared. Loops share one app, so a case has to leave it fit for the next. The
 * controller's evaluation counter shows whether an action read the records again.
 */
#include "app_driver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every panel that stands for a panel state, with the state.
struct State {
    int number;
    const char16_t* panel;
};

const State kStates[] = {
    {1, u"secimpaneli"},       {2, u"domainsorgulapaneli"},     {3, u"hosting_eklepaneli"},
    {4, u"domain_eklepaneli"}, {5, u"coklu_domain_eklepaneli"}, {6, u"hosting_gun_paneli"},
    {7, u"domaindetaypaneli"}, {8, u"domainmarket_paneli"},     {9, u"hakkindapaneli"},
    {10, u"dilpaneli"},        {11, u"yardimpaneli"},           {13, u"domainsonuclistele_paneli"},
};

// State 0 has no row in kStates and falls through to temelpanel. So does a number that is not
// listed, such as 12, without any failure.
const char16_t* panel_of(int state) {
    for (const State& s : kStates)
        if (s.number == state)
            return s.panel;
    return u"temelpanel";
}

class Navigation : public ::testing::Test {
protected:
    Navigation() {
        app.start();
        app.frames();
    }

    // Puts a panel in front as the flow that opens it would.
    void enter(int state) {
        // Going back from 4 or 5 must show domainsorgulapaneli again. An earlier case may have
        // left it visible, and then the check would pass without the back step doing anything.
        if (state == 4 || state == 5)
            app.element(u"domainsorgulapaneli").set_active(false);
        if (state != 0)
            app.element(panel_of(state)).set_active(true);
        app.shared().gosterilenpanel = state;
    }

    // The key press takes effect while a frame runs, so the checks have to come after frames().
    void back() {
        app.press_back();
        app.frames();
    }

    bool menu_open() { return app.app().screen().controller().menuacik; }
    int state() { return app.shared().gosterilenpanel; }
    // A running total. Start-up adds to it as well, so tests take a value before the action and
    // compare the difference.
    int evaluations() { return app.app().screen().controller().evaluations(); }

    AppDriver app;
};

// One row per starting state. For example {4, 2, domainsorgulapaneli, false}: from state 4 one
// press leads to state 2, that panel is visible and the exit question is not.
struct BackCase {
    int state;
    int next_state;
    const char16_t* shown; // the panel in front afterwards
    bool exit_asked;
};

// With the menu closed: one press, one step back.
const BackCase kBackKey[] = {
    {0, 0, u"temelpanel", true},
    {1, 0, u"temelpanel", false},
    {2, 0, u"temelpanel", false},
    {3, 0, u"temelpanel", false},
    {4, 2, u"domainsorgulapaneli", false},
    {5, 2, u"domainsorgulapaneli", false},
    {6, 0, u"temelpanel", false},
    {7, 0, u"temelpanel", false},
    {8, 0, u"temelpanel", false},
    {9, 0, u"temelpanel", false},
    {10, 0, u"temelpanel", false},
    {11, 0, u"temelpanel", false},
    {13, 13, u"domainsonuclistele_paneli", false},
};

// Looks at the panel arrived at, the panel left and the exit question. For state 4 that means
// domainsorgulapaneli is visible and domain_eklepaneli is hidden.
void expect_only_in_front(AppDriver& app, int state_before, const BackCase& c) {
    EXPECT_TRUE(app.shown(c.shown));
    // In states 0 and 13 the press leaves the same panel in front, so asking for it to be hidden
    // would contradict the check above. The string_view makes this a comparison of text; two plain
    // pointers would compare addresses.
    if (std::u16string_view(panel_of(state_before)) != c.shown) {
        EXPECT_FALSE(app.shown(panel_of(state_before)));
    }
    EXPECT_EQ(app.shown(u"cikispaneli"), c.exit_asked);
}

} // namespace

TEST_F(Navigation, BackKeyStepsBackFromEveryPanelState) {
    for (const BackCase& c : kBackKey) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        enter(c.state);
        back();
        EXPECT_EQ(state(), c.next_state);
        expect_only_in_front(app, c.state, c);
        // Home returns to state 0 before the next row. The exit question is hidden separately: the
        // first row, state 0, brings it up, and the next one expects it hidden.
        app.press(u"menu_home_buton");
        app.element(u"cikispaneli").set_active(false);
    }
}

// Closing the menu leaves the press unused, so the panel underneath steps back too; only the about,
// language and help panels stay, since they close at once only when the menu was already shut.
TEST_F(Navigation, BackKeyWithTheMenuOpenClosesItAndStillStepsBack) {
    for (const BackCase& c : kBackKey) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        enter(c.state);
        // Opened after enter(), so the menu lies over the panel under test. From state 4 the one
        // press must then both shut the menu and arrive at state 2.
        app.press(u"hareketebasla");
        ASSERT_TRUE(menu_open());
        back();
        EXPECT_FALSE(menu_open());
        // The slide out leaves this animation state behind; opening the menu sets pencerehareket
        // instead.
        EXPECT_EQ(app.element(u"yanpanel").animation_state(), u"penceregerihareket"_s);
        if (c.state >= 9 && c.state <= 11) {
            EXPECT_EQ(state(), c.state);
            EXPECT_TRUE(app.shown(panel_of(c.state)));
            EXPECT_FALSE(app.shown(u"cikispaneli"));
        } else {
            EXPECT_EQ(state(), c.next_state);
            expect_only_in_front(app, c.state, c);
        }
        app.press(u"menu_home_buton");
        app.element(u"cikispaneli").set_active(false);
    }
}

TEST_F(Navigation, BackKeyOnTheMainPanelKeepsAskingToExit) {
    // The second press neither hides the question nor quits. Quitting takes the programi_kapat
    // button, and the fake counts it.
    back();
    back();
    EXPECT_TRUE(app.shown(u"cikispaneli"));
    app.press(u"cikispaneli_vazgec");
    EXPECT_FALSE(app.shown(u"cikispaneli"));
    EXPECT_EQ(app.services.quits, 0);
    back();
    app.press(u"programi_kapat");
    EXPECT_EQ(app.services.quits, 1);
}

TEST_F(Navigation, BackKeyOverAnAlertActsUnderneathAndLeavesTheAlert) {
    // The alert has no state number of its own, so with state 4 underneath the key goes to 2 just
    // as it would without the alert.
    enter(4);
    app.app().screen().controller().uyari_goster(u"first"_s);
    back();
    EXPECT_EQ(state(), 2);
    EXPECT_TRUE(app.shown(u"domainsorgulapaneli"));
    EXPECT_TRUE(app.shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), u"first"_s);
}

TEST_F(Navigation, BackKeyIsHandledOncePerPress) {
    enter(5);
    app.press_back();
    // Three frames follow a single press. If a later frame handled the press again, 5 would go to
    // 2 and then on to 0.
    app.frames(3);
    EXPECT_EQ(state(), 2);
    EXPECT_TRUE(app.shown(u"domainsorgulapaneli"));
}

TEST_F(Navigation, AlertsReplaceEachOtherAndOnlyAFlaggedCloseReevaluates) {
    menuhareket& controller = app.app().screen().controller();
    controller.uyari_goster(u"first"_s);
    // There is no queue: the second message takes the place of the first, and one close is enough
    // to hide the panel.
    controller.uyari_goster(u"second"_s);
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), u"second"_s);
    EXPECT_EQ(app.text(u"up_tamam"), u"OK"_s);
    const int before = evaluations();
    app.press(u"uyaripaneli_kapat");
    EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(evaluations(), before);

    // A value of 1 makes the next close evaluate the records. The close also sets it back to 0, so
    // the third alert closes without another evaluation.
    app.shared().islemtipi = 1;
    controller.uyari_goster(u"nothing to list"_s);
    app.press(u"uyaripaneli_kapat");
    EXPECT_EQ(evaluations(), before + 1);
    EXPECT_EQ(app.shared().islemtipi, 0);
    controller.uyari_goster(u"again"_s);
    app.press(u"uyaripaneli_kapat");
    EXPECT_EQ(evaluations(), before + 1);
}

namespace {

struct BackButton {
    const char16_t* button;
    const char16_t* within; // the panel whose button is pressed
    int state;
    int next_state;
    const char16_t* shown;
};

// The targets match kBackKey except for state 13: its OK button leads to 0, while the back key
// stays on 13.
const BackButton kBackButtons[] = {
    {u"domainsorgula_beri_buton", u"domainsorgulapaneli", 2, 0, u"temelpanel"},
    {u"hep_geri_buton", u"hosting_eklepaneli", 3, 0, u"temelpanel"},
    {u"dep_geri_buton", u"domain_eklepaneli", 4, 2, u"domainsorgulapaneli"},
    {u"ce_dep_geri_buton", u"coklu_domain_eklepaneli", 5, 2, u"domainsorgulapaneli"},
    {u"host_gun_paneli_geri_buton", u"hosting_gun_paneli", 6, 0, u"temelpanel"},
    {u"domaindetay_geri_buton", u"domaindetaypaneli", 7, 0, u"temelpanel"},
    {u"domainmarket_geri_buton", u"domainmarket_paneli", 8, 0, u"temelpanel"},
    {u"hakkindapaneli_geri_buton", u"hakkindapaneli", 9, 0, u"temelpanel"},
    {u"dilpaneli_geri_buton", u"dilpaneli", 10, 0, u"temelpanel"},
    {u"yardim_geri_buton", u"yardimpaneli", 11, 0, u"temelpanel"},
    {u"domainsonuclistele_paneli_tamam_buton", u"domainsonuclistele_paneli", 13, 0, u"temelpanel"},
};

} // namespace

TEST_F(Navigation, EveryBackButtonLeavesItsPanel) {
    for (const BackButton& b : kBackButtons) {
        SCOPED_TRACE(QString::fromUtf16(b.button).toStdString() + " on " +
                     QString::fromUtf16(b.within).toStdString());
        enter(b.state);
        // The search starts at the panel and not at the whole tree, so a button of that name
        // elsewhere does not count.
        ui::Element* button = app.element(b.within).find(b.button);
        // ASSERT and not EXPECT, because the next line uses the pointer.
        ASSERT_NE(button, nullptr);
        button->click();
        // No frame runs between the click and the checks: the button does its work at once, unlike
        // the back key.
        EXPECT_EQ(state(), b.next_state);
        EXPECT_FALSE(app.shown(b.within));
        EXPECT_TRUE(app.shown(b.shown));
    }
}

// The detail panel's header holds its captioned back button only; the close handler stays, unbound.
TEST_F(Navigation, TheDomainDetailPanelHasOneWayBack) {
    ui::Element& panel = app.element(u"domaindetaypaneli");
    EXPECT_NE(panel.find(u"domaindetay_geri_buton"), nullptr);
    EXPECT_EQ(app.app().screen().tree().find(u"domain_detay_geributon"), nullptr);

    enter(7);
    // Called directly because no element carries this name. It must give the same result as the
    // captioned button: state 0 and the panel hidden.
    app.app().screen().controller().domain_detay_geributon();
    EXPECT_EQ(state(), 0);
    EXPECT_FALSE(app.shown(u"domaindetaypaneli"));
}

TEST_F(Navigation, MultiDomainBackHidesTheAddPanelToo) {
    enter(5);
    // enter(5) shows the multi-domain panel alone, so the add panel is switched on by hand to give
    // the button both to hide.
    app.element(u"domain_eklepaneli").set_active(true);
    app.press(u"ce_dep_geri_buton");
    EXPECT_FALSE(app.shown(u"domain_eklepaneli"));
    EXPECT_FALSE(app.shown(u"coklu_domain_eklepaneli"));
}

TEST_F(Navigation, ResultsOkReevaluatesTheRecords) {
    enter(13);
    // Taken after enter(), so the one evaluation expected below belongs to the button.
    const int before = evaluations();
    app.press(u"domainsonuclistele_paneli_tamam_buton");
    EXPECT_EQ(evaluations(), before + 1);
}

TEST_F(Navigation, MenuItemsSlideTheMenuOutAndLeaveOnlyTheirPanel) {
    const std::pair<const char16_t*, int> items[] = {{u"menu_domainmarket_buton", 8},
                                                     {u"menu_hakkinda_buton", 9},
                                                     {u"menu_dil_buton", 10},
                                                     {u"menu_yardim_buton", 11}};
    EXPECT_FALSE(app.element(u"yanpanel").animation_enabled()) << "start-up switches the slide off";
    for (const auto& [item, opened] : items) {
        SCOPED_TRACE(QString::fromUtf16(item).toStdString());
        enter(6); // a panel that the item must close
        // Opening the menu also switches the animation back on after start-up turned it off; the
        // checks below need that before they look at the slide.
        app.press(u"hareketebasla");
        EXPECT_TRUE(app.element(u"yanpanel").animation_enabled());
        EXPECT_EQ(app.element(u"yanpanel").animation_state(), u"pencerehareket"_s);
        app.press(item);
        EXPECT_FALSE(menu_open());
        EXPECT_EQ(app.element(u"yanpanel").animation_state(), u"penceregerihareket"_s);
        EXPECT_EQ(state(), opened);
        EXPECT_TRUE(app.shown(panel_of(opened)));
        EXPECT_FALSE(app.shown(u"hosting_gun_paneli"));
    }
    // Opening about over help closes help first.
    app.press(u"menu_hakkinda_buton");
    EXPECT_FALSE(app.shown(u"yardimpaneli"));
    EXPECT_TRUE(app.shown(u"hakkindapaneli"));

    app.press(u"hareketebasla");
    app.press(u"menu_home_buton");
    EXPECT_EQ(state(), 0);
    EXPECT_FALSE(app.shown(u"hakkindapaneli"));
    EXPECT_FALSE(menu_open());
}

TEST_F(Navigation, ClosingPanelsLeavesTheOverlaysAndResultsAsTheyAre) {
    // Of these six, only domainsonuclistele_paneli has a state number, 13. It stays open like the
    // others, so code that wants it gone has to hide it separately.
    for (const char16_t* overlay :
         {u"kullaniciuyaripaneli", u"islemdevamediyor_paneli", u"cikispaneli", u"domainsonuclistele_paneli",
          u"satisbilgileripaneli", u"satistancikaronay_paneli"})
        app.element(overlay).set_active(true);
    enter(7);
    app.app().screen().controller().panelleri_kapat();
    EXPECT_FALSE(app.shown(u"domaindetaypaneli"));
    for (const char16_t* overlay :
         {u"kullaniciuyaripaneli", u"islemdevamediyor_paneli", u"cikispaneli", u"domainsonuclistele_paneli",
          u"satisbilgileripaneli", u"satistancikaronay_paneli"})
        EXPECT_TRUE(app.shown(overlay)) << QString::fromUtf16(overlay).toStdString();
    EXPECT_EQ(state(), 7) << "callers set the state";
}

TEST_F(Navigation, MarketItemAsksForTheListAgain) {
    // Start-up may already have asked for the list, so the test counts from here. The item must
    // add exactly one request, whose first form value is liste_oku.
    const size_t before = app.http.requests.size();
    app.press(u"menu_domainmarket_buton");
    app.frames();
    ASSERT_EQ(app.http.requests.size(), before + 1);
    EXPECT_EQ(app.http.requests.back().form.at(0).second, u"liste_oku"_s);
    EXPECT_EQ(state(), 8);
}

TEST_F(Navigation, AddButtonShowsTheChoiceOverTheMainPanel) {
    app.press(u"secim_paneligoster");
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(app.shown(u"secimpaneli"));
    // A panel in front does not hide temelpanel, so its being visible does not mean the state is
    // 0.
    EXPECT_TRUE(app.shown(u"temelpanel"));
}
