#include "app_driver.h"
#include "market/market_list_reader.h"
#include "test_record.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kTwoOffers =
    uR"([{"id":7,"domain":"kitap","uzanti":"com","kategori":"2","fiyat":"150","iletisim":"ali@example.com","neden":"0"},)"
    uR"({"id":9,"domain":"oyun","uzanti":"net","kategori":"20","fiyat":"99","iletisim":"+90 555","neden":"1"}])"_s;

struct ListCase {
    const char* what;
    QString answer;
    std::size_t offers;
    int market_rows;
    int notice; // the line over the market list, or 0 when none shows
};

// What shows over the market list: its line, or nothing.
QString market_notice(AppDriver& app) {
    return app.element(u"pazaryok_uyarisi").active() ? app.text(u"pazaryok_metni") : QString();
}

QString line(AppDriver& app, int language, int line) {
    return line == 0 ? QString() : app.context().localizations.language(language, line);
}

constexpr int kLoading = 117, kEmpty = 118, kUnavailable = 119;

// Every answer reaches the frame loop, lists what it holds and clears the hand-over flag. Handed over at
// the end of the first frame, which has just evaluated the records, it leaves that evaluation as it is.
TEST(MarketListAnswer, EveryAnswerListsAndClearsTheFlag) {
    const ListCase cases[] = {
        {"no offer", u"0"_s, 0, 0, kEmpty},
        {"server error", u"hata"_s, 0, 0, kUnavailable},
        {"no connection", u""_s, 0, 0, kUnavailable},
        {"two offers", kTwoOffers, 2, 2, 0},
        {"empty array", u"[]"_s, 0, 0, kEmpty},
        {"not JSON", u"<html>502 Bad Gateway</html>"_s, 0, 0, kUnavailable},
        {"array of numbers", u"[1,2]"_s, 0, 0, kUnavailable},
        {"one followed by a line break", u"1\n"_s, 0, 0, kUnavailable},
    };
    for (const ListCase& c : cases) {
        AppDriver app;
        app.seed_language(1);
        app.seed(test_record(1, u"mine.com"_s, u"2025-04-01"_s));
        app.http.answer_always(u"liste_oku"_s, c.answer);
        app.start();
        app.frames(2); // the answer is handed over in the first frame and handled in the second
        EXPECT_EQ(app.shared().domainler.size(), c.offers) << c.what;
        EXPECT_EQ(app.element(u"domainlistesi").row_count(), c.market_rows) << c.what;
        EXPECT_EQ(app.shared().domain_listele_emri, 0) << "consumed by the list view: " << c.what;
        EXPECT_FALSE(app.shared().server_cevap_durum) << c.what;
        EXPECT_EQ(app.app().screen().controller().evaluations(), 1)
            << "the first frame's evaluation stands: " << c.what;
        EXPECT_EQ(app.rows().size(), 1u) << c.what;
        EXPECT_EQ(market_notice(app), line(app, 1, c.notice)) << c.what;
    }
}

// While no offer is listed the panel says why: the list is on its way, the market is empty, or no list
// came. Offers already listed stay, without a notice, while the market asks again; a list that then
// fails takes them away and says so.
TEST(MarketListAnswer, WithoutRowsTheMarketSaysWhy) {
    AppDriver app;
    app.seed_language(2);
    app.http = FakeHttp(); // the market answers when the test says so
    app.start();
    app.frames(1);
    EXPECT_EQ(market_notice(app), line(app, 2, kLoading));
    ASSERT_TRUE(app.http.answer_next(kTwoOffers));
    app.frames(2);
    EXPECT_EQ(app.element(u"domainlistesi").row_count(), 2);
    EXPECT_EQ(market_notice(app), QString());

    app.press(u"hareketebasla");
    app.press(u"menu_domainmarket_buton");
    app.frames(1);
    EXPECT_EQ(app.element(u"domainlistesi").row_count(), 2) << "kept while the market is asked again";
    EXPECT_EQ(market_notice(app), QString());
    ASSERT_TRUE(app.http.answer_next(u"hata"_s));
    app.frames(2);
    EXPECT_EQ(app.element(u"domainlistesi").row_count(), 0);
    EXPECT_EQ(market_notice(app), line(app, 2, kUnavailable));

    app.press_back();
    app.press(u"hareketebasla");
    app.press(u"menu_domainmarket_buton");
    app.frames(1);
    EXPECT_EQ(market_notice(app), line(app, 2, kLoading)) << "asked again";
    ASSERT_TRUE(app.http.answer_next(u"0"_s));
    app.frames(2);
    EXPECT_EQ(market_notice(app), line(app, 2, kEmpty));
}

// The notice follows a language change: the new screen asks the market again and says so in its words.
TEST(MarketListAnswer, TheMarketNoticeIsInTheNewLanguage) {
    AppDriver app;
    app.seed_language(1);
    app.http.answer_always(u"liste_oku"_s, u"0"_s);
    app.start();
    app.frames(2);
    ASSERT_EQ(market_notice(app), u"No domain is on sale at the moment."_s);
    app.press(u"menu_dil_buton");
    app.element(u"dil").select(4);
    app.press(u"dilpaneli_kaydetbuton");
    app.frames(3);
    ASSERT_EQ(app.shared().dildegeri, 4);
    EXPECT_EQ(market_notice(app), u"Zurzeit wird keine Domain zum Verkauf angeboten."_s);
}

// The answer evaluates the records again unless it comes right after the first frame's evaluation with
// nothing written since: later, or after a write, the records may have changed; after a switch to the
// lapsed, the answer evaluates the upcoming again, as it always has.
TEST(MarketListAnswer, ALaterAnswerOrAChangeInBetweenEvaluatesAgain) {
    struct Case {
        const char* what;
        int frames_before; // frames run before the answer comes in
        std::function<void(AppDriver&)> between;
        int evaluations;
    };
    const auto nothing = [](AppDriver&) {};
    const Case cases[] = {
        {"at the end of the first frame", 1, nothing, 1},
        {"a frame later", 2, nothing, 2},
        {"some frames later", 5, nothing, 2},
        {"after a write of the stored days", 1,
         [](AppDriver& app) {
             ASSERT_TRUE(app.context().db.updatehizmet_kalangunsayisi(app.shared().hizmetler.at(0).ID, 77));
         },
         2},
        {"after a switch to the lapsed", 1, [](AppDriver& app) { app.press(u"gecmishizmet_buton"); }, 2},
    };
    for (const Case& c : cases) {
        AppDriver app;
        app.seed_language(1);
        app.seed(test_record(1, u"mine.com"_s, u"2025-04-01"_s));
        app.http = FakeHttp(); // the market answers when the case says so
        app.start();
        app.frames(c.frames_before - 1);
        ASSERT_TRUE(app.http.answer_next(kTwoOffers)) << c.what;
        app.frames(1); // the answer is handed over at the end of this frame
        c.between(app);
        app.frames(2);
        EXPECT_EQ(app.shared().domainler.size(), 2u) << c.what;
        EXPECT_EQ(app.app().screen().controller().evaluations(), c.evaluations) << c.what;
    }
}

TEST(MarketListAnswer, TheRequestIsTheListCommandToTheServerScript) {
    AppDriver app;
    app.provision();
    app.start();
    ASSERT_FALSE(app.http.requests.empty());
    const auto& request = app.http.requests.back();
    EXPECT_EQ(request.url, u"http://127.0.0.1:1/selvario.php"_s);
    ASSERT_EQ(request.form.size(), 1u);
    EXPECT_EQ(request.form[0].first, u"komut"_s);
    EXPECT_EQ(request.form[0].second, u"liste_oku"_s);
}

TEST(MarketListAnswer, OffersAreNamedInTheCurrentLanguage) {
    for (const auto& [dil, category] :
         {std::pair{0, u"İlanlar"_s}, std::pair{1, u"Advertising"_s}, std::pair{5, u"Реклама"_s}}) {
        AppDriver app;
        app.seed_language(dil);
        app.http.answer_always(u"liste_oku"_s, kTwoOffers);
        app.start();
        app.frames(2);
        ASSERT_EQ(app.shared().domainler.size(), 2u);
        const domainListesi& first = app.shared().domainler[0];
        EXPECT_EQ(first.kategori, category);
        EXPECT_EQ(first.ID, 7);
        EXPECT_EQ(first.domain, u"kitap"_s);
        EXPECT_EQ(first.uzanti, u"com"_s);
        EXPECT_EQ(first.fiyat, u"150"_s);
        EXPECT_EQ(first.iletisim, u"ali@example.com"_s);
        EXPECT_EQ(first.neden, 0);
        EXPECT_EQ(app.shared().domainler[1].neden, 1);
        EXPECT_EQ(app.shared().domainler[1].kategori, dil == 0   ? u"Diğer"_s
                                                      : dil == 1 ? u"Other"_s
                                                                 : u"Другое"_s);
        EXPECT_EQ(app.element(u"d_kategoriler").options().size(), 21);
    }
}

TEST(MarketListAnswer, AnUnusableAnswerAfterOffersAsksForTheRowsToGo) {
    AppDriver app;
    app.provision();
    app.http.answer_always(u"liste_oku"_s, kTwoOffers);
    app.start();
    app.frames(2);
    ASSERT_EQ(app.shared().domainler.size(), 2u);
    ASSERT_EQ(app.element(u"domainlistesi").row_count(), 2);
    app.shared().server_cevap = u"0"_s;
    app.shared().server_fonk_no = 1;
    app.shared().server_cevap_durum = true;
    app.frames(1);
    EXPECT_TRUE(app.shared().domainler.empty());
    EXPECT_EQ(app.element(u"domainlistesi").row_count(), 0);
    EXPECT_EQ(app.shared().domain_listesil_emri, 0) << "consumed by the list view";
}

TEST(MarketListReader, ReadsRowsByFieldName) {
    const auto parsed = read_domain_list(
        uR"({"serverdomainler":[{"id":"12","domain":"a","extra":true,"kategori":3,"neden":"1"}]})"_s);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->serverdomainler.size(), 1u);
    const serverdomaintablosu& row = parsed->serverdomainler[0];
    EXPECT_EQ(row.id, 12);
    EXPECT_EQ(row.domain, u"a"_s);
    EXPECT_EQ(row.kategori, u"3"_s);
    EXPECT_EQ(row.uzanti, QString()); // a missing key leaves the field empty
    EXPECT_EQ(row.neden, u"1"_s);
    EXPECT_FALSE(read_domain_list(u"{\"serverdomainler\":{}}"_s).has_value());
    EXPECT_FALSE(read_domain_list(u"{\"serverdomainler\":[1"_s).has_value());
}

} // namespace
