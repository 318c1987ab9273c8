/*
 * Drives the app with scripted HTTP answers and a clock moved by hand, to check the ownership
 * record of a domain put up for sale. ProofApp puts the language, one domain record and the owner
 * key in place before the start, then opens the panel from the record's row. A test presses a
 * button, hands over the server's answer and runs a frame before it reads the screen. Expected
 * texts are looked up by line number in the language files, so one check serves several languages.
 */
#include "app_driver.h"
#include "shell/localizations.h"
#include "test_record.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The owner key of the server's documented example, and the record it gives for "ornek.com.tr":
// the app, the server and the documentation must make the same one.
const QString kExampleKey = u"3f9c2a7e5b1d48c6a0e9f7b3d2c1a4e5968b7c0d1e2f3a4b5c6d7e8f9a0b1c2d"_s;
const QString kExampleRecord = u"_vade.ornek.com.tr. TXT \"vade-owner=6164faa5ddd3fb4ba221a35592091b3c\""_s;
// The value inside kExampleRecord, on its own: the request carries it without the wrapping of the
// TXT record.
const QString kExampleToken = u"6164faa5ddd3fb4ba221a35592091b3c"_s;

// The app with one domain record, its owner key that of the example, and the sale-details panel open.
struct ProofApp {
    explicit ProofApp(int dil = 1, const QString& name = u"ornek.com.tr"_s) {
        app.seed_language(dil);
        app.seed(test_record(1, name, u"2027-09-01"_s));
        QFile key(QDir(app.services.data).filePath(u"owner.key"_s));
        // A short write counts as a failure too: hex digits take one byte each in Latin-1, so the
        // bytes written must equal the string's length. It throws because the ASSERT macros cannot
        // be used in a constructor.
        if (!key.open(QIODevice::WriteOnly) || key.write(kExampleKey.toLatin1()) != kExampleKey.size())
            throw std::runtime_error("cannot write the owner key");
        // Closing flushes the buffered key to disk before the app starts.
        key.close();
        app.http.answer_always(u"liste_oku"_s, u"0"_s);
        app.start();
        app.frames(2);
        // If no row shows the name, nothing is clicked and no error is raised here; a test that
        // depends on the panel asserts that it is shown.
        for (ui::Element* row : app.rows())
            if (AppDriver::row_text(*row, u"domain") == name)
                row->find(u"satisakoybuton")->click();
        app.frames(2);
    }
    // Picks requests by the value of their first form field, whatever its key; the empty check
    // guards that index. The result holds copies in the order of the requests.
    std::vector<platform::HttpRequest> sent(const QString& komut) const {
        std::vector<platform::HttpRequest> found;
        for (const auto& r : app.http.requests)
            if (!r.form.empty() && r.form[0].second == komut)
                found.push_back(r);
        return found;
    }
    QString line(int n) {
        Localizations lines(test_assets_folder() + u"/lang"_s, app.log);
        return lines.language(app.shared().dildegeri, n);
    }
    // Empty when the panel is hidden, so a missing alert cannot pass for an expected text.
    QString alert() {
        return app.shown(u"kullaniciuyaripaneli") ? app.text(u"kullaniciuyaripaneli_mesaj") : QString();
    }
    // Four frames 30 ms apart, for flows where one standing answer leads to the next request.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            app.clock.advance_ms(30);
            app.frames(1);
        }
    }

    AppDriver app;
};

TEST(ProofStep, ThePanelShowsTheRecordToPublishAndCopiesIt) {
    ProofApp t;
    ASSERT_TRUE(t.app.shown(u"satisbilgileripaneli"));
    // The panel breaks the line after TXT to show it; the clipboard must get the record on a
    // single line.
    EXPECT_EQ(t.app.text(u"sbp_kayit"), QString(kExampleRecord).replace(u" TXT "_s, u" TXT\n"_s));
    EXPECT_EQ(t.app.text(u"sbp_kayit").indexOf(kExampleKey), -1) << "the key itself is never shown";
    t.app.press(u"sbp_kopyala_buton");
    ASSERT_EQ(t.app.links.copied.size(), 1);
    EXPECT_EQ(t.app.links.copied.back(), kExampleRecord);
    EXPECT_EQ(t.app.text(u"sbp_kontrol_sonucu"), t.line(326));
}

TEST(ProofStep, AnInternationalNameGetsTheRecordOfItsAsciiForm) {
    ProofApp t(1, u"\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444"_s); // пример.рф
    ASSERT_TRUE(t.app.shown(u"satisbilgileripaneli"));
    // The comparison stops where the token begins, because kExampleToken belongs to ornek.com.tr
    // and not to this name.
    EXPECT_TRUE(t.app.text(u"sbp_kayit").startsWith(u"_vade.xn--e1afmkfd.xn--p1ai. TXT\n\"vade-owner="_s))
        << t.app.text(u"sbp_kayit").toStdString();
}

// Each answer of the check in plain words, in the panel; the request carries the token, not the key.
TEST(ProofStep, CheckNowSaysWhatTheServerFoundInEveryLanguage) {
    // The server's answer and the language line it must show.
    const std::pair<QString, int> answers[] = {
        {u"imzali"_s, 315},        {u"imzasiz"_s, 316}, {u"kayit_yok"_s, 317}, {u"baska_anahtar"_s, 318},
        {u"imza_gecersiz"_s, 319}, {u"satista"_s, 320}, {u"benzer"_s, 321},    {u"sonek"_s, 322},
        {u"hata"_s, 324},          {u""_s, 324},        {u"uygun"_s, 325},
    };
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        ProofApp t(dil);
        for (const auto& [answer, line] : answers) {
            t.app.press(u"sbp_kontrol_buton");
            EXPECT_EQ(t.app.text(u"sbp_kontrol_sonucu"), t.line(328)) << "while it runs";
            ASSERT_TRUE(t.app.http.answer_next(answer));
            t.app.frames(1);
            const QString shown = t.app.text(u"sbp_kontrol_sonucu");
            EXPECT_EQ(shown, t.line(line)) << dil << " " << answer.toStdString();
            // Equality alone would also pass if the language file had no real text for the line.
            EXPECT_FALSE(shown.isEmpty() || shown == u"-") << dil << " " << answer.toStdString();
        }
        const auto checks = t.sent(u"kanit_kontrol"_s);
        ASSERT_FALSE(checks.empty());
        const platform::HttpRequest& check = checks.back();
        ASSERT_EQ(check.form.size(), 4u);
        // ornek.com.tr travels split at its first dot, so the two-part ending com.tr stays whole.
        // Field 0 is the command that sent() matched.
        EXPECT_EQ(check.form[1], std::make_pair(u"domain"_s, u"ornek"_s));
        EXPECT_EQ(check.form[2], std::make_pair(u"uzanti"_s, u"com.tr"_s));
        EXPECT_EQ(check.form[3], std::make_pair(u"kanit"_s, kExampleToken));
    }
}

TEST(ProofStep, ALateAnswerForAClosedPanelChangesNothing) {
    ProofApp t;
    t.app.press(u"sbp_kontrol_buton");
    t.app.press(u"satisbilgileripaneli_geri_buton");
    ASSERT_TRUE(t.app.http.answer_next(u"imzali"_s));
    t.app.frames(1);
    EXPECT_EQ(t.app.text(u"sbp_kontrol_sonucu"), t.line(328));
    EXPECT_FALSE(t.app.shown(u"satisbilgileripaneli"));
}

// A refused offer says why, as the check of the same name tells it; a check that fails too leaves
// the general refusal.
TEST(ProofStep, ARefusedOfferSaysWhyInPlainWords) {
    const std::pair<QString, int> reasons[] = {
        {u"kayit_yok"_s, 317}, {u"baska_anahtar"_s, 318}, {u"benzer"_s, 321},
        {u"sonek"_s, 322},     {u"hata"_s, 111},          {u"imzali"_s, 111},
    };
    for (int dil : {0, 5}) {
        for (const auto& [why, line] : reasons) {
            // A fresh app for each reason keeps the standing answers apart and lets the count of
            // checks below be exactly one.
            ProofApp t(dil);
            t.app.http.answer_always(u"domain_kaydet"_s, u"0"_s);
            t.app.http.answer_always(u"kanit_kontrol"_s, why);
            t.app.element(u"sbp_iletisim").set_text(u"ali@ornek.com"_s);
            t.app.element(u"sbp_fiyat").set_text(u"1500 TL"_s);
            t.app.element(u"d_kategoriler").select(7);
            t.app.press(u"satisbilgileri_onayla_buton");
            t.settle();
            EXPECT_EQ(t.alert(), t.line(line)) << dil << " " << why.toStdString();
            EXPECT_FALSE(t.app.shown(u"islemdevamediyor_paneli"));
            const auto checks = t.sent(u"kanit_kontrol"_s);
            ASSERT_EQ(checks.size(), 1u);
            EXPECT_EQ(checks[0].form[3].second, kExampleToken);
        }
    }
}

TEST(ProofStep, OffersNeverProvenAreMarkedInTheMarket) {
    AppDriver app;
    app.seed_language(1);
    // The three offers differ in dogrulama: "0", "2" and no such field. Only the "0" may be
    // marked; a missing field must not be read as "0".
    app.http.answer_always(
        u"liste_oku"_s,
        uR"([{"id":1,"domain":"eski","uzanti":"com","kategori":"7","fiyat":"10","iletisim":"a","neden":"0","dogrulama":"0"},)"
        uR"({"id":2,"domain":"yeni","uzanti":"com","kategori":"7","fiyat":"10","iletisim":"b","neden":"0","dogrulama":"2"},)"
        uR"({"id":3,"domain":"onceki","uzanti":"com","kategori":"7","fiyat":"10","iletisim":"c","neden":"0"}])"_s);
    app.start();
    app.frames(2);
    app.app().screen().controller().menu_domainmarket_buton();
    app.frames(3);
    ui::Element& list = app.element(u"domainlistesi");
    ASSERT_EQ(list.row_count(), 3);
    const QString finance = u"Finance"_s;
    Localizations lines(test_assets_folder() + u"/lang"_s, app.log);
    const QString mark = lines.language(1, 327);
    EXPECT_EQ(AppDriver::row_text(list.row(0), u"kategori"), finance + u" · "_s + mark);
    EXPECT_EQ(AppDriver::row_text(list.row(1), u"kategori"), finance);
    EXPECT_EQ(AppDriver::row_text(list.row(2), u"kategori"), finance) << "an older server tells nothing";
}

} // namespace
