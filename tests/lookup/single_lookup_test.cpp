#include "app_driver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14; the registry's text for a domain that expires on `expiry`.
QString whois(const QString& registrar, const QString& created, const QString& expiry) {
    return u"Domain Name: ORNEK.COM\r\n   Registrar WHOIS Server: whois.example\r\n   Creation Date: "_s +
           created + u"T04:00:00Z\r\n   Registry Expiry Date: "_s + expiry +
           u"T04:00:00Z\r\n   Registrar: "_s + registrar + u"\r\n   Registrar IANA ID: 292\r\n"_s;
}

class SingleLookup : public ::testing::Test {
protected:
    SingleLookup() {
        app.seed_language(1);
        app.start();
        app.frames(2);
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_domainbuton");
        app.http.requests.clear();
    }
    // Presses the lookup button with `typed` in the field and lets the delayed request go out.
    void look_up(const QString& typed) {
        app.element(u"domain").set_text(typed);
        app.press(u"domainsorgula_buton");
        app.frames(1);
        app.clock.advance_ms(100);
        app.frames(1);
    }
    // The answer to the lookup that waits, then the frame that reacts to it.
    void answer(const QString& body) {
        ASSERT_TRUE(app.http.answer_next(body));
        app.frames(2);
    }
    AppDriver app;
};

TEST_F(SingleLookup, AnAnswerOpensTheAddPanelFilled) {
    app.element(u"toggle_7gun").set_on(true);
    look_up(u"  ornek.com "_s);
    EXPECT_TRUE(app.shown(u"islemdevamediyor_paneli")) << "busy while the request runs";
    ASSERT_EQ(app.http.requests.size(), 1u);
    EXPECT_EQ(app.http.requests[0].form.at(1).second, u"ornek.com"_s) << "sent trimmed";
    EXPECT_FALSE(app.element(u"toggle_7gun").on()) << "every lookup starts with no reminder";

    answer(whois(u"Example Registrar, Inc."_s, u"1997-09-15"_s, u"2025-04-13"_s));
    EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli"));
    EXPECT_TRUE(app.shown(u"domain_eklepaneli"));
    EXPECT_FALSE(app.shown(u"domainsorgulapaneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 4);
    EXPECT_EQ(app.text(u"dep_domain"), u"  ornek.com "_s) << "shown as typed";
    EXPECT_EQ(app.text(u"dep_register"), u"Example Registrar, Inc."_s);
    EXPECT_EQ(app.text(u"dep_bastarih"), u"9/15/1997"_s);
    EXPECT_EQ(app.text(u"dep_bittarih"), u"4/13/2025"_s);
    EXPECT_EQ(app.text(u"dep_kalangun"), u"30"_s);
    EXPECT_TRUE(app.text(u"domain").isEmpty());
    EXPECT_FALSE(app.shared().domain_sorgu_cevap);
}

TEST_F(SingleLookup, ALapsedDomainStillOpensThePanelWithItsDays) {
    look_up(u"eski.com"_s);
    answer(whois(u"R"_s, u"2010-01-01"_s, u"2025-03-04"_s)); // ten days ago
    EXPECT_EQ(app.text(u"dep_kalangun"), u"-9"_s);
}

TEST_F(SingleLookup, AFailedLookupSaysSoAndLeavesThePanelAsItWas) {
    const struct {
        const char* what;
        QString answer;
    } cases[] = {
        {"no connection", u""_s},
        {"the server's error", u"hata"_s},
        {"not registered", u"0"_s},
        {"cut short", u"Registry Expiry Date: 2025-0"_s},
    };
    for (const auto& c : cases) {
        look_up(u"ornek.com"_s);
        answer(c.answer);
        EXPECT_TRUE(app.shown(u"kullaniciuyaripaneli")) << c.what;
        EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), app.app().screen().controller().uyari[14])
            << c.what;
        EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli")) << c.what;
        EXPECT_TRUE(app.shown(u"domainsorgulapaneli")) << c.what;
        EXPECT_FALSE(app.shown(u"domain_eklepaneli")) << c.what;
        EXPECT_EQ(app.text(u"domain"), u"ornek.com"_s) << "the typed name stays: " << c.what;
        app.press(u"uyaripaneli_kapat");
    }
}

TEST_F(SingleLookup, AnEmptyNameSendsNothingButBlanksAreSent) {
    app.press(u"domainsorgula_buton");
    app.frames(1);
    app.clock.advance_ms(100);
    app.frames(1);
    EXPECT_TRUE(app.http.requests.empty());
    EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli"));
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), app.app().screen().controller().uyari[13]);

    look_up(u"   "_s);
    ASSERT_EQ(app.http.requests.size(), 1u);
    EXPECT_EQ(app.http.requests[0].form.at(1).second, QString());
}

// The detail panel's re-query overwrites its labels in place, and changes nothing stored.
TEST(SingleLookupRequery, TheDetailPanelsRequeryFillsItsLabels) {
    AppDriver app;
    app.seed_language(1);
    hizmetTablosu r;
    r.hizmettur = 1;
    r.domain = u"ornek.com"_s;
    r.register_ = u"Old"_s;
    r.bastarih = u"1997-09-15"_s;
    r.bittarih = u"2025-04-13"_s;
    const int id = app.seed(r);
    app.http.answer_always(u"liste_oku"_s, u"0"_s);
    app.start();
    app.frames(2);
    app.shared().secilenhizmetID = id;
    app.shared().domaintiklandi = 1;
    app.frames(1);
    app.http.requests.clear();
    const auto answer = [&app](const QString& body) {
        ASSERT_TRUE(app.http.answer_next(body));
        app.frames(2);
    };
    app.press(u"tekrar_domain_sorgula_buton");
    ASSERT_EQ(app.http.requests.size(), 1u) << "at once, no delay";
    EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli"));
    answer(whois(u"New Registrar"_s, u"1997-09-15"_s, u"2026-03-14"_s));
    EXPECT_EQ(app.text(u"dgp_register"), u"New Registrar"_s);
    EXPECT_EQ(app.text(u"dgp_bittarih"), u"3/14/2026"_s);
    EXPECT_EQ(app.text(u"dgp_kalangunsayisi"), u"365"_s);

    app.press(u"tekrar_domain_sorgula_buton");
    answer(u"hata"_s);
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), app.app().screen().controller().uyari[15]);
    EXPECT_EQ(app.text(u"dgp_register"), u"New Registrar"_s) << "a failed re-query keeps the labels";
    EXPECT_EQ(app.stored(id).register_, u"Old"_s);
}

} // namespace
