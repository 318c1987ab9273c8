#include "app_driver.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14; the registry's text for a domain that expires on `expiry`.
QString whois(const QString& registrar, const QString& expiry) {
    return u"Domain Name: X.COM\r\n   Registrar WHOIS Server: whois.example\r\n   Creation Date: "
           u"2001-02-03T04:00:00Z\r\n   Registry Expiry Date: "_s +
           expiry + u"T04:00:00Z\r\n   Registrar: "_s + registrar + u"\r\n   Registrar IANA ID: 292\r\n"_s;
}

// Two domains in the list and every lookup held until the test answers it, in any order.
struct Answers {
    Answers() {
        app.seed_language(1);
        alpha = app.seed(test_record(1, u"alpha.com"_s, u"2025-06-01"_s));
        beta = app.seed(test_record(1, u"beta.com"_s, u"2025-07-01"_s));
        app.http.answer_always(u"liste_oku"_s, u"0"_s);
        app.start();
        app.frames(2);
        app.http.requests.clear();
    }
    void open(int id) {
        app.shared().secilenhizmetID = id;
        app.shared().domaintiklandi = 1;
        app.frames(1);
    }
    // The waiting lookup of `name`, answered.
    void answer(const QString& name, const QString& body) {
        auto& pending = app.http.pending;
        const auto it = std::ranges::find_if(pending, [&](const FakeHttp::Pending& p) {
            return std::ranges::count(p.request.form, std::pair{u"domain"_s, name}) > 0;
        });
        ASSERT_NE(it, pending.end()) << name.toStdString();
        FakeHttp::Pending p = std::move(*it);
        pending.erase(it);
        p.done(body);
        app.frames(2);
    }
    void look_up(const QString& name) {
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_domainbuton");
        app.element(u"domain").set_text(name);
        app.press(u"domainsorgula_buton");
        app.frames(1);
        app.clock.advance_ms(100);
        app.frames(1);
    }
    menuhareket& controller() { return app.app().screen().controller(); }
    AppDriver app;
    int alpha = 0;
    int beta = 0;
};

class AnswerBinding : public ::testing::Test, public Answers {};

// A re-query answers the panel and record that asked: once either has changed, the answer is
// dropped, and an update from the other record stores that record's own values.
TEST_F(AnswerBinding, AReQueryAnswerReachesOnlyThePanelThatAskedForIt) {
    const hizmetTablosu beta_before = app.stored(beta);
    struct Case {
        const char* what;
        std::function<void(Answers&)> meanwhile;
    };
    const Case cases[] = {
        {"another record opened",
         [](Answers& t) {
             t.app.press(u"domaindetay_geri_buton");
             t.open(t.beta);
         }},
        {"the same record opened again",
         [](Answers& t) {
             t.app.press(u"domaindetay_geri_buton");
             t.open(t.alpha);
         }},
        {"the panel closed", [](Answers& t) { t.app.press(u"domaindetay_geri_buton"); }},
    };
    for (const Case& c : cases) {
        open(alpha);
        const QString shown_register = app.text(u"dgp_register");
        app.press(u"tekrar_domain_sorgula_buton");
        c.meanwhile(*this);
        const QString before[] = {app.text(u"dgp_domain"), app.text(u"dgp_register"),
                                  app.text(u"dgp_bittarih"), app.text(u"dgp_kalangunsayisi")};
        answer(u"alpha.com"_s, whois(u"Alpha Registrar"_s, u"2027-01-01"_s));
        EXPECT_EQ(app.text(u"dgp_domain"), before[0]) << c.what;
        EXPECT_EQ(app.text(u"dgp_register"), before[1]) << c.what;
        EXPECT_EQ(app.text(u"dgp_bittarih"), before[2]) << c.what;
        EXPECT_EQ(app.text(u"dgp_kalangunsayisi"), before[3]) << c.what;
        EXPECT_EQ(app.text(u"dgp_register"), shown_register) << c.what;
        EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli")) << c.what;
        app.press(u"domain_guncelle_buton");
        app.press(u"uyaripaneli_kapat");
        app.press(u"domaindetay_geri_buton");
    }
    EXPECT_EQ(app.stored(beta).register_, beta_before.register_);
    EXPECT_EQ(app.stored(beta).bittarih, beta_before.bittarih);
    EXPECT_EQ(app.stored(alpha).bittarih, u"2025-06-01"_s) << "no alpha answer was ever stored";
}

// Two re-queries of one panel: only the last one asked fills it, whichever answers first.
TEST_F(AnswerBinding, OfTwoReQueriesOnlyTheLastOneFillsThePanel) {
    open(alpha);
    app.press(u"tekrar_domain_sorgula_buton");
    app.press(u"tekrar_domain_sorgula_buton");
    ASSERT_EQ(app.http.pending.size(), 2u);
    FakeHttp::Pending first = std::move(app.http.pending.front());
    app.http.pending.pop_front();
    answer(u"alpha.com"_s, whois(u"Second"_s, u"2027-01-01"_s));
    first.done(whois(u"First"_s, u"2026-01-01"_s));
    app.frames(2);
    EXPECT_EQ(app.text(u"dgp_register"), u"Second"_s);
}

// Update while a re-query is on its way: the panel keeps showing what was stored.
TEST_F(AnswerBinding, AReQueryAnsweredAfterAnUpdateChangesNothing) {
    open(alpha);
    app.press(u"tekrar_domain_sorgula_buton");
    app.press(u"domain_guncelle_buton");
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), controller().uyari[3]);
    answer(u"alpha.com"_s, whois(u"Late Registrar"_s, u"2027-01-01"_s));
    const hizmetTablosu stored = app.stored(alpha);
    EXPECT_EQ(app.text(u"dgp_register"), stored.register_);
    EXPECT_EQ(app.text(u"dgp_kalangunsayisi"), QString::number(stored.kalangunsayisi));
    EXPECT_EQ(stored.bittarih, u"2025-06-01"_s);
}

// A re-query of another record answered while a domain is being added changes neither the panel nor
// the days its save checks: a 60-day domain is saved with 60 days and its reminders on its dates.
TEST_F(AnswerBinding, ALateReQueryLeavesTheDomainBeingAddedAlone) {
    open(alpha);
    app.press(u"tekrar_domain_sorgula_buton");
    app.press(u"domaindetay_geri_buton");
    look_up(u"new.com"_s);
    answer(u"new.com"_s, whois(u"New Registrar"_s, u"2025-05-13"_s)); // 60 days
    ASSERT_TRUE(app.shown(u"domain_eklepaneli"));
    answer(u"alpha.com"_s, whois(u"Alpha Registrar"_s, u"2025-03-16"_s)); // 3 days
    EXPECT_EQ(app.text(u"dep_kalangun"), u"60"_s);
    EXPECT_EQ(app.text(u"dep_register"), u"New Registrar"_s);
    app.element(u"toggle_30gun").set_on(true);
    app.notifications.scheduled.clear();
    app.press(u"domain_kaydet_buton");
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), controller().uyari[3]);
    const auto stored = app.stored();
    const auto added = std::ranges::find(stored, u"new.com"_s, &hizmetTablosu::domain);
    ASSERT_NE(added, stored.end());
    EXPECT_EQ(added->kalangunsayisi, 60);
    EXPECT_EQ(added->register_, u"New Registrar"_s);
    ASSERT_EQ(app.notifications.scheduled.size(), 1u);
    EXPECT_EQ(app.notifications.scheduled[0].fire_time, QDateTime(QDate(2025, 4, 13), QTime(10, 0)));
}

// The back key during a lookup cancels it: the busy panel goes at once, and the answer opens nothing.
TEST_F(AnswerBinding, BackDuringALookupCancelsIt) {
    for (const bool before_the_request : {false, true}) {
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_domainbuton");
        app.element(u"domain").set_text(u"new.com"_s);
        app.press(u"domainsorgula_buton");
        app.frames(1);
        if (!before_the_request) {
            app.clock.advance_ms(100);
            app.frames(1);
            ASSERT_EQ(app.http.pending.size(), 1u);
        }
        app.press_back();
        app.frames(1);
        EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli"));
        EXPECT_EQ(app.shared().gosterilenpanel, 0);
        app.clock.advance_ms(200);
        app.frames(1);
        if (before_the_request)
            EXPECT_TRUE(app.http.pending.empty()) << "cancelled before it was sent";
        else
            answer(u"new.com"_s, whois(u"R"_s, u"2025-06-01"_s));
        EXPECT_FALSE(app.shown(u"domain_eklepaneli")) << before_the_request;
        EXPECT_TRUE(app.shown(u"temelpanel"));
        EXPECT_EQ(app.shared().gosterilenpanel, 0);
        EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli"));
    }
}

} // namespace
