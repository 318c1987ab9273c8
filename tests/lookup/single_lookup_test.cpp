/*
 * Plays the lookup of a domain name through the whole app, from the typed text to the filled add
 * panel, the alert or the stored record. A lookup takes a fixed path: press the button, let the
 * delay pass on the driver's clock, answer the waiting request by hand, then run frames so that
 * the app reacts. The tests then read the panels, the request that went out and the database.
 * SingleLookup brings the app to the lookup panel, and TypedNames adds access to the texts that
 * refusals and explanations are compared with.
 */
#include "app_driver.h"
#include "shell/names_lines.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14; the registry's text for a domain that expires on `expiry`.
QString whois(const QString& registrar, const QString& created, const QString& expiry) {
    // The registrar's server line stands before the "Registrar:" line on purpose: a search for the
    // bare word would stop at the wrong line. The dates carry a time, of which the panels show
    // nothing.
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
        // Whatever was sent on the way to the panel is dropped, so that a test can count its own
        // requests from zero.
        app.http.requests.clear();
    }
    // Presses the lookup button with `typed` in the field and lets the delayed request go out.
    void look_up(const QString& typed) {
        app.element(u"domain").set_text(typed);
        app.press(u"domainsorgula_buton");
        app.frames(1);
        // The press alone sends nothing. The clock has to pass the delay, and a further frame has
        // to run before the request goes out.
        app.clock.advance_ms(100);
        app.frames(1);
    }
    // The answer to the lookup that waits, then the frame that reacts to it.
    void answer(const QString& body) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run and may fail as well.
        ASSERT_TRUE(app.http.answer_next(body));
        app.frames(2);
    }
    AppDriver app;
};

TEST_F(SingleLookup, AnAnswerOpensTheAddPanelFilled) {
    // Set before the lookup so that the check below can see it being cleared; a toggle that was
    // off from the start would prove nothing.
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
    EXPECT_EQ(app.text(u"dep_domain"), u"ornek.com"_s) << "shown as looked up";
    EXPECT_EQ(app.text(u"dep_register"), u"Example Registrar, Inc."_s);
    EXPECT_EQ(app.text(u"dep_bastarih"), u"9/15/1997"_s);
    EXPECT_EQ(app.text(u"dep_bittarih"), u"4/13/2025"_s);
    // From 14 March to 13 April: 17 days left in March and 13 in April make 30.
    EXPECT_EQ(app.text(u"dep_kalangun"), u"30"_s);
    EXPECT_TRUE(app.text(u"domain").isEmpty());
    EXPECT_FALSE(app.shared().domain_sorgu_cevap);
}

TEST_F(SingleLookup, ALapsedDomainStillOpensThePanelWithItsDays) {
    look_up(u"eski.com"_s);
    answer(whois(u"R"_s, u"2010-01-01"_s, u"2025-03-04"_s)); // ten days ago
    // Past dates do not read as the plain calendar distance: 4 March lies ten days before 14 March
    // and shows -9, while a date ahead shows its full distance, as 13 April shows 30.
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
    // All four answers end in the same message, so the user is not told an unregistered name from
    // a lost connection here. One app serves all cases in turn, which also shows that a failed
    // lookup does not block the next.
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
        // Closes the alert before the next round; left open, it would satisfy the next case's
        // check without a new message.
        app.press(u"uyaripaneli_kapat");
    }
}

TEST_F(SingleLookup, AnEmptyNameSendsNothingButBlanksAreSent) {
    app.press(u"domainsorgula_buton");
    app.frames(1);
    // Passes the delay even though nothing should be waiting; without this the empty request list
    // would only show that it was too early.
    app.clock.advance_ms(100);
    app.frames(1);
    EXPECT_TRUE(app.http.requests.empty());
    EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli"));
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), app.app().screen().controller().uyari[13]);

    // The check for an empty field looks at the text as typed, before trimming. Three blanks
    // therefore pass it and go out as an empty value.
    look_up(u"   "_s);
    ASSERT_EQ(app.http.requests.size(), 1u);
    EXPECT_EQ(app.http.requests[0].form.at(1).second, QString());
}

// The detail panel's re-query overwrites its labels in place, and changes nothing stored.
TEST(SingleLookupRequery, TheDetailPanelsRequeryFillsItsLabels) {
    // Has its own driver instead of the fixture's, because the record must be in the database
    // before the app starts and the detail panel, not the lookup panel, must be open.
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
    // Choosing the record's ID and raising the click mark opens the detail panel in the next
    // frame, without a row being clicked.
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
    // 14 March 2025 to 14 March 2026 spans no 29 February, hence 365 days.
    EXPECT_EQ(app.text(u"dgp_kalangunsayisi"), u"365"_s);

    app.press(u"tekrar_domain_sorgula_buton");
    answer(u"hata"_s);
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), app.app().screen().controller().uyari[15]);
    EXPECT_EQ(app.text(u"dgp_register"), u"New Registrar"_s) << "a failed re-query keeps the labels";
    // The labels show the new registrar by now, while the record still holds the one it was seeded
    // with: only the panel was refreshed.
    EXPECT_EQ(app.stored(id).register_, u"Old"_s);
}

// The server's answers as it renders them.
const QString kDated = u"Domain Name: %1\nRegistrar: Example Registrar, Inc.\nRegistrar IANA ID: 292\n"
                       u"Creation Date: 1997-09-15T04:00:00Z\nRegistry Expiry Date: 2026-04-13T04:00:00Z"_s;
// A registry that publishes no expiry, as .de's: only the creation date, or no date at all.
const QString kNoExpiry = u"Domain Name: ORNEK.DE\nRegistrar: DENIC Mitglied GmbH\nRegistrar IANA ID: \n"
                          u"Creation Date: 2001-02-03T00:00:00Z\nDomain Status: connect\n"
                          u"Not Published: expiry date"_s;
// The registrar and IANA labels are present but empty. The name still counts as registered, so
// this answer must open the add panel rather than end as a failed lookup.
const QString kNoDates = u"Domain Name: ORNEK.DE\nRegistrar: \nRegistrar IANA ID: \nDomain Status: connect\n"
                         u"Not Published: expiry date\nNot Published: creation date"_s;

// The same lookup panel, with the texts its refusals and explanations are read against.
class TypedNames : public SingleLookup {
protected:
    QString line(int n) { return app.context().localizations.language(1, n); }
    // Gives an empty string while the alert is hidden, so comparing it with a text checks both
    // that the panel is open and what it says.
    QString alert() {
        return app.shown(u"kullaniciuyaripaneli") ? app.text(u"kullaniciuyaripaneli_mesaj") : QString();
    }
};

// What is typed is looked up as its registrable name, and the panel shows that name.
TEST_F(TypedNames, TheRegistrableNameIsLookedUpAndShown) {
    // In the second case the outer blanks, the scheme, the "shop" label, the path and the query
    // all go. As com.tr and co.uk are suffixes of two labels, three labels are kept there, but two
    // in example.com.
    const struct {
        QString typed, sent, shown;
    } cases[] = {
        {u"www.example.co.uk"_s, u"example.co.uk"_s, u"example.co.uk"_s},
        {u" https://shop.example.com.tr/sepet?x=1 "_s, u"example.com.tr"_s, u"example.com.tr"_s},
        {u"EXAMPLE.COM."_s, u"example.com"_s, u"example.com"_s},
        {u"пример.рф"_s, u"xn--e1afmkfd.xn--p1ai"_s, u"пример.рф"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        app.http.requests.clear();
        look_up(c.typed);
        ASSERT_EQ(app.http.requests.size(), 1u);
        EXPECT_EQ(app.http.requests[0].form.at(1).second, c.sent);
        // The answer gives the name in capitals and as its A-label, yet the panel must show the
        // small letters and the Unicode form, which the answer does not contain.
        answer(kDated.arg(c.sent.toUpper()));
        ASSERT_TRUE(app.shown(u"domain_eklepaneli"));
        EXPECT_EQ(app.text(u"dep_domain"), c.shown);
        EXPECT_FALSE(app.shown(u"dep_tarihsiz_paneli"));
        // Leaves the add panel, so that the next name is typed into the lookup panel as a user
        // would do it.
        app.press(u"dep_geri_buton");
    }
}

// Refused before anything is sent, each with its reason; the typed text stays for mending.
TEST_F(TypedNames, LookalikesAndBareSuffixesAreNeverSent) {
    // The first case looks like a Latin name but mixes two scripts; the second is a suffix with no
    // name before it. Each has its own text, so the two reasons cannot be swapped unnoticed.
    const std::pair<QString, int> cases[] = {
        {u"p\u0430ypal.com"_s, names_lines::kLookalikeAlert}, // a Cyrillic "а" among Latin letters
        {u"co.uk"_s, names_lines::kOnlySuffixAlert},
    };
    for (const auto& [typed, reason] : cases) {
        look_up(typed);
        EXPECT_EQ(alert(), line(reason)) << typed.toStdString();
        EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli"));
        EXPECT_EQ(app.text(u"domain"), typed);
        app.press(u"up_tamam");
    }
    // look_up has already let the delay pass for both names, so an empty list here means refused,
    // not merely still waiting.
    EXPECT_TRUE(app.http.requests.empty());
}

// An international name is stored as its A-label and read in Unicode in the list and the detail
// panel, which gives the A-label beside it.
TEST_F(TypedNames, AnInternationalNameIsStoredAsItsALabelAndShownInUnicode) {
    look_up(u"Пример.РФ"_s);
    answer(kDated.arg(u"XN--E1AFMKFD.XN--P1AI"_s));
    app.press(u"domain_kaydet_buton");
    app.press(u"up_tamam");
    const auto records = app.stored();
    ASSERT_EQ(records.size(), 1u);
    // Typed with capitals in Cyrillic and answered with capitals in ASCII, the name must still be
    // stored in one form only, in small letters. The duplicate check further down depends on that.
    EXPECT_EQ(records[0].domain, u"xn--e1afmkfd.xn--p1ai"_s);
    app.frames(2);
    const auto rows = app.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(AppDriver::row_text(*rows[0], u"domain"), u"пример.рф"_s);

    // The record is opened by the ID the database gave it, and the detail panel turns the stored
    // A-label back into Unicode.
    app.shared().secilenhizmetID = records[0].ID;
    app.shared().domaintiklandi = 1;
    app.frames(1);
    EXPECT_EQ(app.text(u"dgp_domain"), u"пример.рф"_s);
    EXPECT_TRUE(app.shown(u"dgp_ascii_satiri"));
    EXPECT_EQ(app.text(u"dgp_ascii"), u"xn--e1afmkfd.xn--p1ai"_s);

    // The same name typed again, in either form, is the record already stored.
    app.press(u"domaindetay_geri_buton");
    app.press(u"secim_paneligoster");
    app.press(u"secimpaneli_domainbuton");
    look_up(u"xn--e1afmkfd.xn--p1ai"_s);
    answer(kDated.arg(u"XN--E1AFMKFD.XN--P1AI"_s));
    app.press(u"domain_kaydet_buton");
    EXPECT_EQ(alert(), app.app().screen().controller().uyari[9]);
    EXPECT_EQ(app.stored().size(), 1u);
}

// A record kept in Unicode before names were stored as A-labels is the same name.
TEST_F(TypedNames, ARecordKeptInUnicodeIsNoNewName) {
    app.seed(test_record(1, u"örnek.com.tr"_s, u"2026-01-01"_s));
    look_up(u"ÖRNEK.com.tr"_s);
    // Three spellings meet here: the stored one in small Unicode letters, the typed one with a
    // capital Ö, and the A-label in the answer. Only when stored and typed names are brought to
    // one form before comparing is the save refused.
    answer(kDated.arg(u"XN--RNEK-1RA.COM.TR"_s));
    app.press(u"domain_kaydet_buton");
    EXPECT_EQ(alert(), app.app().screen().controller().uyari[9]);
    EXPECT_EQ(app.stored().size(), 1u);
}

// A registry without expiry dates: the panel opens with what is known, the user picks the expiry,
// and the record is kept as dated by hand.
TEST_F(TypedNames, ARegisteredNameWithoutExpiryIsDatedByHand) {
    // The order of the two answers matters: the one without a registrar comes last, so the check
    // after the loop also shows that the registrar of the first did not stay in the label.
    for (const QString& body : {kNoExpiry, kNoDates}) {
        SCOPED_TRACE(body.toStdString());
        look_up(u"ornek.de"_s);
        answer(body);
        ASSERT_TRUE(app.shown(u"domain_eklepaneli")) << "registered, not a failed lookup";
        EXPECT_TRUE(app.shown(u"dep_tarihsiz_paneli"));
        EXPECT_EQ(app.text(u"dep_tarihsiz"), line(names_lines::kUndatedExplanation));
        EXPECT_TRUE(app.text(u"dep_tarihsiz").startsWith(u"This registry publishes no expiry date"_s))
            << "the line of its number";
        EXPECT_TRUE(app.text(u"dep_bittarih").isEmpty());
        EXPECT_TRUE(app.text(u"dep_kalangun").isEmpty());
        // Saving without an expiry is refused with a request to pick one first, and no record is
        // written.
        app.press(u"domain_kaydet_buton");
        EXPECT_EQ(alert(), line(names_lines::kPickExpiryFirst));
        app.press(u"up_tamam");
        app.press(u"dep_geri_buton");
    }
    EXPECT_EQ(app.text(u"dep_register"), QString()) << "the last answer named no registrar";
    EXPECT_TRUE(app.stored().empty());

    look_up(u"ornek.de"_s);
    answer(kNoExpiry);
    EXPECT_EQ(app.text(u"dep_register"), u"DENIC Mitglied GmbH"_s);
    EXPECT_EQ(app.text(u"dep_bastarih"), u"2/3/2001"_s);
    app.press(u"dep_bitistarihi_takvimi_ac");
    // The picker counts months from 0, so 5 means June; passing 6 would choose July.
    app.date_picker.confirm(2025, 5, 30); // 30 June
    app.frames(1);
    EXPECT_EQ(app.text(u"dep_bittarih"), u"6/30/2025"_s);
    // 17 days left in March, then 30, 31 and 30 for April, May and June: 108.
    EXPECT_EQ(app.text(u"dep_kalangun"), u"108"_s);
    // Must come after the lookup, because each lookup clears the reminder toggles. The choice
    // arrives in the record as notification4Var.
    app.element(u"toggle_30gun").set_on(true);
    app.press(u"domain_kaydet_buton");

    const auto records = app.stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].domain, u"ornek.de"_s);
    EXPECT_EQ(records[0].register_, u"DENIC Mitglied GmbH"_s);
    // The database holds dates as year-month-day, whatever form the labels use: 2/3/2001 on the
    // panel is 2001-02-03 here.
    EXPECT_EQ(records[0].bastarih, u"2001-02-03"_s);
    EXPECT_EQ(records[0].bittarih, u"2025-06-30"_s);
    EXPECT_EQ(records[0].notification4Var, 1);
    const auto states = app.context().db.yenileme_oku();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].elle);
    // An exact comparison is possible because the app's time comes from the driver's clock, which
    // has not been moved since the save.
    EXPECT_EQ(states[0].dogrulandi, app.clock.now().toSecsSinceEpoch()) << "its registration was confirmed";

    // The next lookup of a dated name hides the picker again.
    look_up(u"ornek.com"_s);
    answer(kDated.arg(u"ORNEK.COM"_s));
    EXPECT_FALSE(app.shown(u"dep_tarihsiz_paneli"));
    // 365 days to 14 March 2026 and 30 more to 13 April: 395. The hand-picked date of the last
    // record must not shine through.
    EXPECT_EQ(app.text(u"dep_kalangun"), u"395"_s);
}

// A pasted list: such a name is listed with its own reason, not as unregistered; a lookalike is
// listed without being sent.
TEST_F(TypedNames, AListNamesRegistrationsWithoutExpiryAndLookalikesApart) {
    app.press(u"coklu_domain_ekle_buton");
    app.element(u"cokluliste").set_text(u"ornek.de,bosta.com,p\u0430ypal.com"_s);
    app.press(u"coklu_domain_kaydet_buton");
    // The list is worked off over several frames, so each round moves the clock, runs a frame and
    // answers what waits. The limit of 20 rounds ends the test with a failure if the results panel
    // never opens.
    for (int i = 0; i < 20 && !app.shown(u"domainsonuclistele_paneli"); ++i) {
        app.clock.advance_ms(100);
        app.frames(1);
        // The answer follows from how many requests have gone out: the first, for ornek.de, is
        // told it is registered without dates, the next that it is not registered. A round with
        // nothing waiting is harmless, as the result is ignored.
        app.http.answer_next(app.http.requests.size() == 1 ? kNoDates : u"0"_s);
        app.frames(1);
    }
    ASSERT_TRUE(app.shown(u"domainsonuclistele_paneli"));
    EXPECT_EQ(app.http.requests.size(), 2u) << "the lookalike was never sent";
    QStringList results;
    for (const auto& entry : app.shared().domainsonuc)
        results.append(entry.domain + u": "_s + entry.sebep);
    // Sorted because the order in which the results are entered is not what this test is about.
    results.sort();
    EXPECT_EQ(results,
              (QStringList{u"bosta.com: "_s + line(254), u"ornek.de: "_s + line(names_lines::kReasonUndated),
                           u"p\u0430ypal.com: "_s + line(names_lines::kReasonLookalike)}));
    EXPECT_TRUE(app.stored().empty());
}

} // namespace
