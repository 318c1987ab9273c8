/*
 * Tests the functions between the app and the lookup server as plain text in, values out, with no
 * app and no clock. cut_whois_answer gives the registrar and both dates together or nothing at
 * all, so a caller never holds half an answer. cut_registry_status reads the status lines from the
 * same text separately and gives empty values where there are none. domainkontrol_request builds
 * the form that asks for such an answer.
 */
#include "lookup/lookup_request.h"
#include "lookup/whois_answer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The usual form of a registry's WHOIS text, as the server relays it.
const QString kAnswer = u"   Domain Name: EXAMPLE.COM\r\n"
                        u"   Registry Domain ID: 2336799_DOMAIN_COM-VRSN\r\n"
                        u"   Registrar WHOIS Server: whois.example-registrar.com\r\n"
                        u"   Updated Date: 2024-08-14T07:01:34Z\r\n"
                        u"   Creation Date: 1995-08-14T04:00:00Z\r\n"
                        u"   Registry Expiry Date: 2025-08-13T04:00:00Z\r\n"
                        u"   Registrar: RESERVED-Internet Assigned Numbers Authority, Inc.\r\n"
                        u"   Registrar IANA ID: 376\r\n"
                        u"   Domain Status: clientDeleteProhibited\r\n"
                        u"   Registry Expiry Date: 2099-01-01T00:00:00Z\r\n"_s;

TEST(WhoisAnswer, CutsTheThreeValuesAtTheirFirstLabels) {
    // The sample text holds two traps: a "Registrar WHOIS Server:" line before the real
    // "Registrar:" line, and a second expiry line with the year 2099. Taking the last match, or
    // matching the bare word, would give wrong values.
    const auto values = cut_whois_answer(kAnswer);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->registerer, u"RESERVED-Internet Assigned Numbers Authority, Inc."_s)
        << "the line break and the indentation before the next label go";
    EXPECT_EQ(values->bas_tarih, u"1995-08-14"_s);
    EXPECT_EQ(values->bit_tarih, u"2025-08-13"_s) << "the first of two expiry lines";
}

// Whatever cannot be cut whole is a failed lookup: nothing cut short or shifted is ever stored.
TEST(WhoisAnswer, WhatCannotBeCutIsAFailedLookup) {
    // Most cases damage one spot of the good answer, so a case can fail only for the reason it
    // names. Replacing a label changes each place it occurs, which is why the second expiry line
    // cannot step in when the first is renamed.
    const struct {
        const char* what;
        QString answer;
    } cases[] = {
        {"empty: no connection", u""_s},
        {"the server's error", u"hata"_s},
        {"no expiry label", QString(kAnswer).replace(u"Registry Expiry Date"_s, u"Expiry Date"_s)},
        {"the expiry label in other case",
         QString(kAnswer).replace(u"Registry Expiry Date"_s, u"REGISTRY EXPIRY DATE"_s)},
        {"no registrar", QString(kAnswer).replace(u"Registrar:"_s, u"Sponsor:"_s)},
        {"no IANA ID", QString(kAnswer).replace(u"Registrar IANA ID:"_s, u"IANA:"_s)},
        {"IANA ID before the registrar",
         u"Registrar IANA ID: 376\nCreation Date: 1995-08-14\nRegistry Expiry Date: 2025-08-13\n"
         u"Registrar: Example\n"_s},
        {"no creation date", QString(kAnswer).replace(u"Creation Date:"_s, u"Created:"_s)},
        {"ends inside the expiry date", u"Registrar: X\nRegistrar IANA ID: 1\nCreation Date: 2020-01-01\n"
                                        u"Registry Expiry Date: 2025-0"_s},
        {"ends inside the creation date",
         u"Registry Expiry Date: 2025-08-13\nRegistrar: X\nRegistrar IANA ID: 1\nCreation Date: 2020"_s},
        {"an expiry that is no date", QString(kAnswer).replace(u"2025-08-13T"_s, u"13.08.2025"_s)},
        // A hostile server: nothing it makes up is stored.
        {"a creation date that is no date",
         QString(kAnswer).replace(u"1995-08-14T04:00:00Z"_s, u"<script>alert(1)</script>"_s)},
        {"a creation date with a sign", QString(kAnswer).replace(u"1995-08-14"_s, u"+995-08-14"_s)},
        {"a registrar over several lines",
         QString(kAnswer).replace(u"RESERVED-Internet"_s, u"Evil\r\nDomain Status: ok\r\nReserved"_s)},
        {"a registrar with a control character", QString(kAnswer).replace(u"RESERVED-"_s, u"\x1B[2J"_s)},
        {"a registrar of 20 MB", QString(kAnswer).replace(u"RESERVED-"_s, QString(20'000'000, u'x'))},
        {"a registrar one longer than a line", QString(kAnswer).replace(u"RESERVED-"_s, QString(215, u'x'))},
    };
    // The length limit is tested right at its edge: 215 letters x and the 41 characters left of
    // the name make 256, one more than the 255 that the next test accepts.
    for (const auto& c : cases)
        EXPECT_FALSE(cut_whois_answer(c.answer)) << c.what;
}

TEST(WhoisAnswer, ARegistrarOfAFullLineIsKept) {
    // The blanks and the tab around the name bring the raw text to 259 characters. It is still
    // accepted, so the limit applies to the trimmed name.
    const QString name = QString(255, u'r');
    const auto values = cut_whois_answer(QString(kAnswer).replace(
        u"RESERVED-Internet Assigned Numbers Authority, Inc."_s, u"  "_s + name + u" \t"_s));
    ASSERT_TRUE(values);
    EXPECT_EQ(values->registerer, name);
}

TEST(WhoisAnswer, AnEmptyRegistrarIsKeptEmpty) {
    // The label decides, not the value: a "Registrar:" line with nothing after it is a valid
    // answer, while a text without the label is a failed lookup.
    const auto values = cut_whois_answer(u"Registrar: \nRegistrar IANA ID: 9\nCreation Date: 2020-01-02\n"
                                         u"Registry Expiry Date: 2030-01-02\n"_s);
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->registerer.isEmpty());
    EXPECT_EQ(values->bit_tarih, u"2030-01-02"_s);
}

TEST(LookupRequest, PostsTheNameAsItIsToTheServerScript) {
    // The leading blank must survive: this function does not trim, so that is up to whoever calls
    // it. The base address ends in a slash, and the script's name is put straight after it.
    const platform::HttpRequest request = domainkontrol_request(u"http://127.0.0.1:8470/"_s, u" Örnek.com"_s);
    EXPECT_EQ(request.url, u"http://127.0.0.1:8470/selvario.php"_s);
    ASSERT_EQ(request.form.size(), 2u);
    // The order of the fields is part of the check: the command comes first, the name second.
    EXPECT_EQ(request.form[0], (std::pair{u"komut"_s, u"domainkontrol"_s}));
    EXPECT_EQ(request.form[1], (std::pair{u"domain"_s, u" Örnek.com"_s}));
}

} // namespace

namespace {

// The server's answer with the registry's status after the dates: the three values cut as from any
// answer, and the status read beside them; an answer without status lines gives none.
TEST(WhoisAnswer, StatusLinesAfterTheDatesLeaveTheCutValuesAndAreReadOnTheirOwn) {
    // Ends without a line break after the expiry date, so the date is also cut correctly as the
    // very last thing in the text.
    const QString plain =
        u"Domain Name: DUSEN.COM\nRegistrar: Yeni Kayit A.S.\nRegistrar IANA ID: 99\n"
        u"Creation Date: 2018-06-01T00:00:00Z\nRegistry Expiry Date: 2025-02-10T00:00:00Z"_s;
    const QString with_status = plain + u"\nDomain Status: redemption period\nDomain Status: client hold\n"
                                        u"Domain Status: redemption period\n"
                                        u"Registry Deletion Date: 2025-04-16T00:00:00Z"_s;
    const auto before = cut_whois_answer(plain);
    const auto after = cut_whois_answer(with_status);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->registerer, before->registerer);
    EXPECT_EQ(after->bas_tarih, before->bas_tarih);
    EXPECT_EQ(after->bit_tarih, u"2025-02-10"_s);

    const RegistryStatus status = cut_registry_status(with_status);
    // The answer has three status lines, one of them twice; each status is listed once, in the
    // order of its first appearance.
    EXPECT_EQ(status.durumlar, (QStringList{u"redemption period"_s, u"client hold"_s}));
    EXPECT_EQ(status.silinme, u"2025-04-16"_s);
    EXPECT_TRUE(cut_registry_status(plain).durumlar.isEmpty());
    // A deletion date that is no date is dropped instead of being handed on as text.
    EXPECT_TRUE(cut_registry_status(u"Registry Deletion Date: soon"_s).silinme.isEmpty());
}

} // namespace
