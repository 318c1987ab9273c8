/*
 * Plays the domain market through the whole app against a server with prepared answers: showing
 * and sorting the offers, putting a name on sale and taking it back. MarketApp fixes an answer for
 * each command, starts the app and presses the sale button of a row; settle then lets the pause
 * and the answer go by. The outcome is read in several places that must agree: the request sent,
 * the record in the database, the row in the list and the alert. Tests whose cases would disturb
 * one another build a new MarketApp for each.
 */
#include "app_driver.h"
#include "market/owner_key.h"
#include "shell/reminder_lines.h"
#include "test_record.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString offers_json(const QStringList& rows) {
    // No rows give "[]", an empty JSON list, which differs from the "0" that the tests use for an
    // empty market.
    return u"["_s + rows.join(u","_s) + u"]"_s;
}

QString offer_json(int id, const QString& domain, const QString& uzanti, int kategori, const QString& fiyat,
                   int neden = 0) {
    // %1 stands twice, so the id is also part of the contact: offer 1 has the contact "c1".
    // Category, price and neden are written as JSON strings even where they hold numbers.
    return uR"({"id":%1,"domain":"%2","uzanti":"%3","kategori":"%4","fiyat":"%5","iletisim":"c%1","neden":"%6"})"_s
        .arg(id)
        .arg(domain, uzanti)
        .arg(kategori)
        .arg(fiyat)
        .arg(neden);
}

// The app with domain records in its list and a market as the server lists it.
struct MarketApp {
    void start(const QString& market = u"0"_s, int dil = 1,
               const QStringList& names = {u"ornek.com.tr"_s, u"ikinci.net"_s}) {
        app.seed_language(dil);
        // Records and prepared answers have to be in place before the start, because the app reads
        // its list and asks for the market while starting.
        for (const QString& name : names)
            app.seed(test_record(1, name, u"2025-09-01"_s));
        app.http.answer_always(u"liste_oku"_s, market);
        // As a server from before the proof of control answers a command it does not know.
        app.http.answer_always(u"kanit_kontrol"_s, u"hata"_s);
        app.start();
        app.frames(2);
    }
    // Finds the row by the name it shows and throws if there is none, so a missing row fails the
    // test at once. Tests call it again after the list may have been rebuilt instead of keeping
    // the reference.
    ui::Element& service_row(const QString& name) {
        for (ui::Element* row : app.rows())
            if (AppDriver::row_text(*row, u"domain") == name)
                return *row;
        throw std::runtime_error("no row " + name.toStdString());
    }
    void press_sale(const QString& name) {
        service_row(name).find(u"satisakoybuton")->click();
        app.frames(1);
    }
    // Past the pause before the request and through the answer.
    void settle() {
        // Four steps of 30 ms make 120 ms, with a frame after each, so a request sent in one step
        // can be answered and acted on in a later one.
        for (int i = 0; i < 4; ++i) {
            app.clock.advance_ms(30);
            app.frames(1);
        }
    }
    void fill_offer(const QString& contact, const QString& price, int category_position) {
        app.element(u"sbp_iletisim").set_text(contact);
        app.element(u"sbp_fiyat").set_text(price);
        // Takes the position in the drop-down list, not the category's number; the two can differ,
        // as the list is sorted by language. Position 0 counts as nothing chosen.
        app.element(u"d_kategoriler").select(category_position);
    }
    // Selects by the value of the first form field, where the command stands, and returns copies,
    // so a test can keep them while more requests go out.
    std::vector<platform::HttpRequest> requests(const QString& komut) {
        std::vector<platform::HttpRequest> found;
        for (const auto& r : app.http.requests)
            if (!r.form.empty() && r.form[0].second == komut)
                found.push_back(r);
        return found;
    }
    int stored_state(const QString& name) {
        std::vector<hizmetTablosu> stored;
        // Reads the database and not the rows on screen, so a change that only reached the list
        // would be noticed.
        app.context().db.hizmet_oku(stored);
        for (const hizmetTablosu& r : stored)
            if (r.domain == name)
                return r.satisdurumu;
        // Neither of the two states, so a name that is not stored cannot pass for a record that is
        // not on offer.
        return -1;
    }
    // An empty string while the alert is hidden lets one comparison cover both "no alert" and
    // "this alert".
    QString alert() {
        return app.shown(u"kullaniciuyaripaneli") ? app.text(u"kullaniciuyaripaneli_mesaj") : QString();
    }
    menuhareket& controller() { return app.app().screen().controller(); }
    QStringList market_column(QStringView child) {
        QStringList out;
        ui::Element& list = app.element(u"domainlistesi");
        for (int i = 0; i < list.row_count(); ++i)
            out.append(list.row(i).find(child)->text());
        return out;
    }

    AppDriver app;
};

class Market : public ::testing::Test, public MarketApp {};

// The offers are out of order in every sortable column. The prices 100, 3 and 20 also tell number
// order from text order: as text they would run 100, 20, 3.
const QString kThree = offers_json({offer_json(1, u"bravo"_s, u"net"_s, 19, u"100"_s),
                                    offer_json(2, u"alfa"_s, u"org"_s, 2, u"3"_s, 1),
                                    offer_json(3, u"charlie"_s, u"com"_s, 3, u"20"_s)});

TEST_F(Market, RowsShowEachOfferAndTheNoticeInPlaceOfTheContact) {
    start(kThree);
    ui::Element& list = app.element(u"domainlistesi");
    ASSERT_EQ(list.row_count(), 3);
    ui::Element& first = list.row(0);
    // The row's position, counted from 0, while the ID beside it is the number the server gave the
    // offer.
    EXPECT_EQ(first.find(u"sirano")->text(), u"0"_s);
    EXPECT_EQ(first.find(u"ID")->text(), u"1"_s);
    EXPECT_EQ(first.find(u"domain")->text(), u"bravo"_s);
    EXPECT_EQ(first.find(u"uzanti")->text(), u"net"_s);
    EXPECT_EQ(first.find(u"kategori")->text(), u"Vehicles"_s);
    EXPECT_EQ(first.find(u"fiyat")->text(), u"100"_s);
    EXPECT_EQ(first.find(u"iletisim")->text(), u"c1"_s);
    EXPECT_EQ(first.find(u"textiletisim")->text(), u"Contact: "_s) << "with the language's separator";
    EXPECT_TRUE(first.find(u"iletisim")->active());
    EXPECT_FALSE(first.find(u"uyari")->active());
    // This offer has neden 1: the row stays in the list, but the notice takes the place of the
    // contact. With neden 0 it is the other way round.
    ui::Element& withdrawn = list.row(1);
    EXPECT_TRUE(withdrawn.find(u"uyari")->active());
    EXPECT_FALSE(withdrawn.find(u"iletisim")->active());
    EXPECT_EQ(withdrawn.find(u"uyari")->text(), u"This domain is no longer for sale."_s);
}

TEST_F(Market, EachSortButtonTogglesAndShowsItsDirection) {
    start(kThree);
    struct Press {
        QStringView button;
        QStringView child;
        QStringList expected;
        QString caption;
    };
    // The first three presses show one button going up, down and up again. The last returns to the
    // domain button after two others were pressed: it goes down, so each button keeps its own
    // direction meanwhile.
    const Press presses[] = {
        {u"fiyatagore_sirala", u"fiyat", {u"3"_s, u"20"_s, u"100"_s}, u"Price ▲"_s},
        {u"fiyatagore_sirala", u"fiyat", {u"100"_s, u"20"_s, u"3"_s}, u"Price ▼"_s},
        {u"fiyatagore_sirala", u"fiyat", {u"3"_s, u"20"_s, u"100"_s}, u"Price ▲"_s},
        {u"domainegore_sirala", u"domain", {u"alfa"_s, u"bravo"_s, u"charlie"_s}, u"Domain ▲"_s},
        {u"uzantiyagore_sirala", u"uzanti", {u"com"_s, u"net"_s, u"org"_s}, u"Extension ▲"_s},
        {u"kategoriyegore_sirala",
         u"kategori",
         {u"Advertising"_s, u"Animals"_s, u"Vehicles"_s},
         u"Category ▲"_s},
        {u"domainegore_sirala", u"domain", {u"charlie"_s, u"bravo"_s, u"alfa"_s}, u"Domain ▼"_s},
    };
    const std::pair<QStringView, QStringView> captions[] = {{u"domainegore_sirala", u"sdp_t1"},
                                                            {u"uzantiyagore_sirala", u"sdp_t2"},
                                                            {u"kategoriyegore_sirala", u"sdp_t3"},
                                                            {u"fiyatagore_sirala", u"sdp_t4"}};
    for (const Press& p : presses) {
        app.press(p.button);
        app.frames(1);
        EXPECT_EQ(market_column(p.child), p.expected) << p.button.toString().toStdString();
        for (const auto& [button, caption] : captions) {
            const bool pressed = button == p.button;
            // Exactly the pressed button's caption may carry an arrow; a mark left on an earlier
            // column would tell the user a wrong order.
            EXPECT_EQ(app.text(caption).endsWith(u"▲"_s) || app.text(caption).endsWith(u"▼"_s), pressed);
            if (pressed) {
                EXPECT_EQ(app.text(caption), p.caption);
                // The description gives the direction in words. chopped(2) takes off the blank and
                // the arrow, so "Price ▲" becomes "Price, sorted ascending".
                EXPECT_EQ(app.element(button).description(),
                          p.caption.chopped(2) + (p.caption.endsWith(u"▲"_s) ? u", sorted ascending"_s
                                                                             : u", sorted descending"_s));
            } else {
                EXPECT_TRUE(app.element(button).description().isEmpty());
            }
        }
    }
    EXPECT_EQ(market_column(u"sirano"), (QStringList{u"0"_s, u"1"_s, u"2"_s}))
        << "positions follow the new order";
}

TEST_F(Market, SortingAnEmptyMarketChangesNothingAndTheFirstPressAfterTheListSortsAscending) {
    start(u"0"_s);
    // This press finds nothing to sort and must not count: if it did, the press after the list has
    // arrived would sort descending.
    app.press(u"fiyatagore_sirala");
    app.frames(1);
    EXPECT_EQ(app.element(u"domainlistesi").row_count(), 0);
    EXPECT_EQ(app.text(u"sdp_t4"), u"Price"_s);
    // Replaces the answer set at the start; the menu button then reads the market again and gets
    // three offers.
    app.http.answer_always(u"liste_oku"_s, kThree);
    app.press(u"menu_domainmarket_buton");
    app.frames(2);
    app.press(u"fiyatagore_sirala");
    app.frames(1);
    EXPECT_EQ(market_column(u"fiyat"), (QStringList{u"3"_s, u"20"_s, u"100"_s}));
}

TEST_F(Market, AMalformedRowIsShownAndSortedWithoutHarm) {
    start(
        uR"([{"id":1,"domain":"a","uzanti":"com","kategori":"99","fiyat":"99999999999","iletisim":"x","neden":"bir"},
               {"id":2,"domain":"b","uzanti":"com","kategori":"-3","fiyat":"5","iletisim":"y","neden":"1"},
               {"id":3,"domain":"c","uzanti":"com","kategori":"sekiz","fiyat":"on","iletisim":"z","neden":""}])"_s);
    // All three rows are kept, whatever their fields hold. Category 99 becomes an empty text, and
    // a neden that is no number becomes 0, so that offer counts as still for sale.
    ASSERT_EQ(app.shared().domainler.size(), 3u);
    EXPECT_EQ(app.shared().domainler[0].kategori, QString());
    EXPECT_EQ(app.shared().domainler[0].neden, 0);
    // The price button comes first in this loop, so the press after it is that button's second,
    // although two others lie between.
    for (QStringView button : {u"fiyatagore_sirala", u"kategoriyegore_sirala", u"domainegore_sirala"}) {
        app.press(button);
        app.frames(1);
    }
    app.press(u"fiyatagore_sirala"); // its second press: descending
    app.frames(1);
    // Descending order puts the text "on" above every number. 99999999999 does not fit into 32
    // bits and must still rank above 5.
    EXPECT_EQ(market_column(u"fiyat"), (QStringList{u"on"_s, u"99,999,999,999"_s, u"5"_s}))
        << "digits grouped, any other text as it came";
}

// The answer to an offer marks the record it was sent for, whatever was clicked or rebuilt meanwhile.
TEST_F(Market, AnOffersAnswerMarksTheRecordItWasSentFor) {
    start();
    press_sale(u"ikinci.net"_s);
    settle();
    fill_offer(u"ali@ornek.com"_s, u"500"_s, 2);
    app.press(u"satisbilgileri_onayla_buton");
    // No answer is prepared for domain_kaydet in this test, so the request goes out and stays open
    // while the list changes under it.
    settle();
    ASSERT_EQ(requests(u"domain_kaydet"_s).size(), 1u);
    // Meanwhile the other row is clicked, and the list is built again.
    service_row(u"ornek.com.tr"_s).click();
    // Leaves the detail panel that the click opened and has the list built anew, so neither the
    // last clicked row nor an old row can lead to the right record.
    app.press(u"domaindetay_geri_buton");
    app.press(u"yaklasanhizmet_buton");
    app.frames(2);
    ASSERT_TRUE(app.http.answer_next(u"1"_s));
    app.frames(2);
    EXPECT_EQ(stored_state(u"ikinci.net"_s), 1);
    // The record clicked last must stay as it was; marking the current selection would change this
    // one instead.
    EXPECT_EQ(stored_state(u"ornek.com.tr"_s), 0);
    EXPECT_EQ(AppDriver::row_text(service_row(u"ikinci.net"_s), u"satisdurum"), u"1"_s);
    EXPECT_EQ(AppDriver::row_text(service_row(u"ornek.com.tr"_s), u"satisdurum"), u"0"_s);
}

TEST_F(Market, TheTurkishListSendsTheNumberOfTheChosenCategory) {
    start(u"0"_s, 0);
    const QStringList options = app.element(u"d_kategoriler").options();
    // The 21 entries include the one at position 0, which stands for no choice.
    ASSERT_EQ(options.size(), 21);
    EXPECT_EQ(options[2], u"Araçlar"_s) << "Turkish alphabetical order";
    app.http.answer_always(u"domain_kaydet"_s, u"1"_s);
    press_sale(u"ikinci.net"_s);
    fill_offer(u"ali@ornek.com"_s, u"500"_s, 2);
    app.press(u"satisbilgileri_onayla_buton");
    settle();
    ASSERT_EQ(requests(u"domain_kaydet"_s).size(), 1u);
    // Position 2 of the Turkish list goes out as 19, the same number that the English list shows
    // as Vehicles. Sending the position would file the offer under another category.
    EXPECT_EQ(requests(u"domain_kaydet"_s)[0].form[3], (std::pair{u"kategori"_s, u"19"_s})) << "vehicle";
}

// Whether a name is on the market already is asked of the market when the sale button is pressed,
// not of the list read at start-up: a withdrawn name can be offered again, and a name offered
// since is refused.
TEST(MarketDuplicates, TheSaleButtonAsksAFreshList) {
    const QString listed = offers_json({offer_json(5, u"ikinci"_s, u"net"_s, 1, u"1"_s)});
    struct Case {
        const char* what;
        QString at_start, now;
        bool form_opens;
    };
    const Case cases[] = {
        {"withdrawn since start-up", listed, u"0"_s, true},
        {"offered since start-up", u"0"_s, listed, false},
        {"the list cannot be read: the server decides", listed, u"hata"_s, true},
    };
    // Each case needs an app of its own, because it starts with its own market list.
    for (const Case& c : cases) {
        MarketApp t;
        t.start(c.at_start);
        // Set only after the start, so the list read at start-up and the one asked for at the
        // press differ. An app that relied on the first would fail the first two cases.
        t.app.http.answer_always(u"liste_oku"_s, c.now);
        t.press_sale(u"ikinci.net"_s);
        t.settle();
        EXPECT_EQ(t.app.shown(u"satisbilgileripaneli"), c.form_opens) << c.what;
        // Either the form opens and nothing is said, or the form stays shut and the alert gives
        // the reason.
        EXPECT_EQ(t.alert(), c.form_opens ? QString() : t.controller().uyari[16]) << c.what;
        EXPECT_FALSE(t.app.shown(u"islemdevamediyor_paneli")) << c.what;
    }
}

TEST_F(Market, TheOffersChecksComeInOrderAndStopBeforeAnythingIsSent) {
    start(offers_json({offer_json(5, u"ikinci"_s, u"NET"_s, 1, u"1"_s)}), 1,
          {u"ornek.com.tr"_s, u"ikinci.net"_s, u"noktasiz"_s});
    press_sale(u"ikinci.net"_s);
    EXPECT_EQ(alert(), controller().uyari[16]) << "on the market already, whatever the case";
    EXPECT_FALSE(app.shown(u"satisbilgileripaneli"));
    app.press(u"uyaripaneli_kapat");

    // This record has no dot and so cannot be split into name and extension. The form opens all
    // the same; the fault is told only when the offer is confirmed.
    press_sale(u"noktasiz"_s);
    ASSERT_TRUE(app.shown(u"satisbilgileripaneli"));
    EXPECT_EQ(app.text(u"sbp_domain"), u"noktasiz"_s);
    struct Step {
        const char* what;
        QString contact, price;
        int category;
        QString expected;
    };
    // Each step mends the fault reported before it, which shows the order of the checks: contact,
    // price, category, then the name. The price may be any text, as "a word" passes.
    const Step steps[] = {
        {"nothing filled", u""_s, u""_s, 0, controller().uyari[19]},
        {"no price", u"ali@ornek"_s, u""_s, 0, controller().uyari[18]},
        {"no category", u"ali@ornek"_s, u"a word"_s, 0, controller().uyari[17]},
        {"a name without a dot", u"ali@ornek"_s, u"a word"_s, 3, controller().pazar_metni[2]},
    };
    for (const Step& s : steps) {
        fill_offer(s.contact, s.price, s.category);
        app.press(u"satisbilgileri_onayla_buton");
        settle();
        EXPECT_EQ(alert(), s.expected) << s.what;
        EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli")) << s.what;
        app.press(u"uyaripaneli_kapat");
    }
    EXPECT_TRUE(requests(u"domain_kaydet"_s).empty());
    // The contact is kept in user.sav only for an offer that passes the checks; the rejected
    // attempts above all had a fault.
    EXPECT_FALSE(QFile::exists(app.data_folder() + u"/user.sav"_s)) << "nothing written";
}

// Only "1" puts the record on offer; every answer releases the panels and says what happened.
TEST_F(Market, TheInsertAnswerDecidesTheRecordsState) {
    struct Case {
        const char* what;
        QString answer;
        bool offered;
        int alert_kind; // 0 accepted, 1 not reached, 2 refused ("0"), 3 refused otherwise
    };
    // The answer is compared whole: "1" followed by a line break is not "1" and leaves the record
    // off the market, with a message different from the one for "0".
    const Case cases[] = {
        {"stored", u"1"_s, true, 0},
        {"refused", u"0"_s, false, 2},
        {"server error", u"hata"_s, false, 1},
        {"no connection", u""_s, false, 1},
        {"one with a line break", u"1\n"_s, false, 3},
    };
    for (const Case& c : cases) {
        MarketApp t;
        t.start();
        t.app.http.answer_always(u"domain_kaydet"_s, c.answer);
        t.press_sale(u"ornek.com.tr"_s);
        t.fill_offer(u"ali@ornek.com"_s, u"1500 TL"_s, 7);
        t.app.press(u"satisbilgileri_onayla_buton");
        // Checked before settle, while the request is still on its way; afterwards the busy panel
        // has to be gone whatever the answer was.
        EXPECT_TRUE(t.app.shown(u"islemdevamediyor_paneli")) << c.what;
        t.settle();
        menuhareket& m = t.controller();
        // The order matches alert_kind: 0 picks the first text, 3 the last. The entries of the two
        // must be changed together.
        const QString expected[] = {m.uyari[1], m.uyari[5], m.pazar_metni[0], m.pazar_metni[1]};
        EXPECT_EQ(t.alert(), expected[c.alert_kind]) << c.what;
        EXPECT_FALSE(t.app.shown(u"islemdevamediyor_paneli")) << c.what;
        EXPECT_FALSE(t.app.shown(u"satisbilgileripaneli")) << c.what;
        EXPECT_FALSE(t.app.shared().server_cevap_durum) << c.what;
        EXPECT_EQ(t.stored_state(u"ornek.com.tr"_s), c.offered ? 1 : 0) << c.what;
        // The row has to follow the database: its state text and the caption of its button both
        // switch when the offer is accepted, and neither does otherwise.
        ui::Element& row = t.service_row(u"ornek.com.tr"_s);
        EXPECT_EQ(AppDriver::row_text(row, u"satisdurum"), c.offered ? u"1"_s : u"0"_s) << c.what;
        EXPECT_EQ(row.find(u"satisakoybuton")->find(u"Text")->text(),
                  c.offered ? t.app.shared().t_satistancikar : t.app.shared().t_satisakoy)
            << c.what;
        // An error is logged for an empty answer and for "hata" only. A refusal with "0" is a
        // normal answer and leaves no such entry.
        EXPECT_EQ(t.app.log.has_error(u"Server hatası var."_s), c.answer.isEmpty() || c.answer == u"hata")
            << c.what;
    }
}

TEST_F(Market, AnOfferSendsTheWholeExtensionAndTheOwnerKeyLast) {
    start();
    app.http.answer_always(u"domain_kaydet"_s, u"1"_s);
    press_sale(u"ornek.com.tr"_s);
    fill_offer(u"ali@ornek.com"_s, u"1500 TL"_s, 7);
    app.press(u"satisbilgileri_onayla_buton");
    settle();
    const std::vector<platform::HttpRequest> sent = requests(u"domain_kaydet"_s);
    ASSERT_EQ(sent.size(), 1u);
    const auto& form = sent[0].form;
    // Confirming the offer has already made the key in this data folder, so this call reads the
    // same one back, and it can be compared with the one sent.
    const QString key = *sahip_anahtari(app.data_folder(), app.log);
    // The name is split at its first dot: "ornek" and "com.tr". A split at the last dot would send
    // "ornek.com" and "tr".
    const std::vector<std::pair<QString, QString>> expected = {{u"komut"_s, u"domain_kaydet"_s},
                                                               {u"domain"_s, u"ornek"_s},
                                                               {u"uzanti"_s, u"com.tr"_s},
                                                               {u"kategori"_s, u"7"_s},
                                                               {u"fiyat"_s, u"1500 TL"_s},
                                                               {u"iletisim"_s, u"ali@ornek.com"_s},
                                                               {u"anahtar"_s, key}};
    EXPECT_EQ(form, expected);
    // The key shows who owns the offers, so it may appear neither in the log nor in the message to
    // the user.
    for (const QString& line : app.log.errors + app.log.infos)
        EXPECT_FALSE(line.contains(key));
    EXPECT_FALSE(app.text(u"kullaniciuyaripaneli_mesaj").contains(key));
}

TEST_F(Market, TheFirstContactIsSavedOnceAndComesBackAtTheNextStart) {
    start();
    app.http.answer_always(u"domain_kaydet"_s, u"1"_s);
    press_sale(u"ornek.com.tr"_s);
    fill_offer(u"0555 12 34"_s, u"10"_s, 1);
    app.press(u"satisbilgileri_onayla_buton");
    settle();
    app.press(u"uyaripaneli_kapat");
    press_sale(u"ikinci.net"_s);
    fill_offer(u"another contact"_s, u"20"_s, 1);
    app.press(u"satisbilgileri_onayla_buton");
    settle();
    ASSERT_EQ(requests(u"domain_kaydet"_s).size(), 2u);
    // The second offer goes out with its own contact, while the file still holds the first: what
    // is saved is not a copy of the last entry.
    EXPECT_EQ(requests(u"domain_kaydet"_s)[1].form[5].second, u"another contact"_s);
    QFile saved(app.data_folder() + u"/user.sav"_s);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("0555 12 34"));

    // The next screen build (a language change) reads it back into the contact field.
    app.element(u"sbp_iletisim").set_text(QString());
    app.element(u"dil").select(0);
    // The field was emptied just before, so the text found after the rebuild can only come from
    // the file.
    app.press(u"dilpaneli_kaydetbuton");
    app.frames(2);
    EXPECT_EQ(app.text(u"sbp_iletisim"), u"0555 12 34"_s);
}

// "0" says both "no such offer" and "another installation's key": the market list read after it
// tells them apart, and only an offer it no longer lists clears the record's state.
TEST_F(Market, TheWithdrawalAnswerDecidesTheRecordsState) {
    enum Told { Withdrawn, Refused, Unreached };
    struct Case {
        const char* what;
        QString answer;
        QString list_after; // the market list when the app asks after "0"
        bool still_offered;
        Told told;
    };
    // Spelled "Site" here and "site" in the record: the search for the offer in the list must
    // ignore case, or the record would be cleared although its offer still stands.
    const QString listed = offers_json({offer_json(7, u"Site"_s, u"co.uk"_s, 3, u"20"_s)});
    const Case cases[] = {
        {"withdrawn", u"1"_s, {}, false, Withdrawn},
        {"no such offer", u"0"_s, u"0"_s, false, Withdrawn},
        {"another installation's offer", u"0"_s, listed, true, Refused},
        {"refused, and the list cannot be read", u"0"_s, u"hata"_s, true, Unreached},
        {"server error", u"hata"_s, {}, true, Unreached},
        {"no connection", u""_s, {}, true, Unreached},
    };
    for (const Case& c : cases) {
        MarketApp t;
        hizmetTablosu offered = test_record(1, u"site.co.uk"_s, u"2025-09-01"_s);
        // A record already on offer makes the same button start the withdrawal, which is why the
        // confirmation panel opens and not the offer form.
        offered.satisdurumu = 1;
        t.app.seed(offered);
        t.start();
        t.app.http.answer_always(u"domain_sil"_s, c.answer);
        // Set after the start, so it answers only the reading that follows a "0". The cases with
        // {} are those in which the answer alone decides.
        t.app.http.answer_always(u"liste_oku"_s, c.list_after);
        t.press_sale(u"site.co.uk"_s);
        ASSERT_TRUE(t.app.shown(u"satistancikaronay_paneli")) << c.what;
        EXPECT_FALSE(t.app.shown(u"satisbilgileripaneli")) << c.what;
        t.app.element(u"nedenler").select(1);
        t.app.press(u"satistancikar_onay_buton");
        t.settle();
        const std::vector<platform::HttpRequest> sent = t.requests(u"domain_sil"_s);
        ASSERT_EQ(sent.size(), 1u);
        const auto& form = sent[0].form;
        // Command, name, extension, reason and key. Name and extension are split as for an offer,
        // so that both requests mean the same entry.
        ASSERT_EQ(form.size(), 5u);
        EXPECT_EQ(form[1].second, u"site"_s);
        EXPECT_EQ(form[2].second, u"co.uk"_s);
        EXPECT_EQ(form[3], (std::pair{u"neden"_s, u"1"_s}));
        EXPECT_EQ(form[4].first, u"anahtar"_s);
        EXPECT_EQ(t.stored_state(u"site.co.uk"_s), c.still_offered ? 1 : 0) << c.what;
        EXPECT_EQ(AppDriver::row_text(t.service_row(u"site.co.uk"_s), u"satisdurum"),
                  c.still_offered ? u"1"_s : u"0"_s)
            << c.what;
        // Indexed by Told, so the order must be that of the enum. The middle text is counted from
        // kFirst, since geri_alma_metinleri holds only the lines from that number on.
        const QString expected[] = {
            t.controller().uyari[20],
            t.controller().geri_alma_metinleri[undo_lines::kWithdrawalRefused - undo_lines::kFirst],
            t.controller().uyari[5]};
        EXPECT_EQ(t.alert(), expected[c.told]) << c.what;
        EXPECT_FALSE(t.app.shown(u"islemdevamediyor_paneli")) << c.what;
        EXPECT_FALSE(t.app.shown(u"satistancikaronay_paneli")) << c.what;
    }
}

// An owner key file that holds no key is set aside at start-up and the user is told, in their
// language, where it is: a new key would otherwise take its place unseen at the next offer.
TEST(OwnerKeyNotice, AKeyFileThatHoldsNoKeyIsSetAsideAndSaidAtStartInEveryLanguage) {
    for (int dil = 0; dil < 6; ++dil) {
        SCOPED_TRACE(dil);
        // Each language gets its own app and data folder; in a shared one the file would already
        // be set aside after the first round.
        AppDriver app;
        app.seed_language(dil);
        QFile key(app.data_folder() + u"/owner.key"_s);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("not a key\n");
        // Closed before the app starts, so that the bytes are on disk when it looks at the file.
        key.close();
        app.start();
        app.frames(2);
        EXPECT_TRUE(app.shown(u"kullaniciuyaripaneli"));
        EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"),
                  app.context()
                      .localizations.language(dil, reminder_lines::kOwnerKeyKeptAside)
                      .arg(u"owner.key.unreadable"_s));
        QFile kept(app.data_folder() + u"/owner.key.unreadable"_s);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The content must be unchanged: the file is moved to the new name, not rewritten, so the
        // user can still look into it.
        EXPECT_EQ(kept.readAll(), "not a key\n");
        EXPECT_FALSE(QFile::exists(app.data_folder() + u"/owner.key"_s))
            << "no key is made before it is needed";
    }
    AppDriver sound;
    // In a folder without a key this call makes a good one, so the start below finds a file it can
    // read and has no reason for a notice.
    ASSERT_TRUE(sahip_anahtari(sound.data_folder(), sound.log));
    sound.seed_language(1);
    sound.start();
    sound.frames(2);
    EXPECT_FALSE(sound.shown(u"kullaniciuyaripaneli")) << "a sound key says nothing";
}

} // namespace
