/*
 * Feeds RDAP JSON and WHOIS text to registration_from_rdap and read_whois, renders what they found
 * with render_whois_form, and compares the whole rest of the answer after the expiry date. The
 * same answers then go through cut_like_the_app, so lines added behind the dates cannot disturb
 * the dates unnoticed. Table tests call status_words, nameserver_name and dnssec_words directly;
 * there an empty result means that the value was refused. The tests share no state and can run in
 * any order.
 */
#include "fake_registries.h"
#include "registration.h"

#include <gtest/gtest.h>

namespace vade::server {
namespace {

// Both arguments are pasted in as raw JSON without escaping. `statuses` is the inside of an array,
// quotes included; `extra_events` is either empty or starts with a comma, because it follows the
// expiration event directly.
std::string rdap_with(const std::string& statuses, const std::string& extra_events) {
    return R"({"objectClassName": "domain", "ldhName": "LAPSED.ORG", "status": [)" + statuses +
           R"(], "events": [{"eventAction": "registration", "eventDate": "2020-01-10T00:00:00Z"},
                        {"eventAction": "expiration", "eventDate": "2025-01-10T00:00:00Z"})" +
           extra_events + "]}";
}

// Each phase of a lapsing name, as RDAP reports it, reaches the answer as status lines and, where
// the registry gives it, the deletion date; the app's old cutting still finds the dates.
TEST(RegistryStatus, EachPhaseOfARdapAnswerBecomesStatusLines) {
    // `lines` is the exact remainder of the answer behind the expiry date. Each line brings its
    // newline in front and none stands at the end, so "" means that the answer stops with the
    // date.
    struct Case {
        std::string statuses;
        std::string events;
        std::string lines;
    } cases[] = {
        {R"("active")", "", "\nDomain Status: active"},
        {R"("auto renew period", "client transfer prohibited")", "",
         "\nDomain Status: auto renew period\nDomain Status: client transfer prohibited"},
        {R"("redemption period")", R"(, {"eventAction": "deletion", "eventDate": "2025-03-01T00:00:00Z"})",
         "\nDomain Status: redemption period\nRegistry Deletion Date: 2025-03-01T00:00:00Z"},
        {R"("pending delete", "server hold")", R"(, {"eventAction": "deletion", "eventDate": "2025-03-01"})",
         "\nDomain Status: pending delete\nDomain Status: server hold\nRegistry Deletion Date: "
         "2025-03-01T00:00:00Z"},
        // What is no status value never reaches the answer: no label can be smuggled in.
        {R"("ok\nRegistrar: X", 7, "Registry Expiry Date: 2030")", "", ""},
    };
    // The fourth row gives its deletion date as a bare day and expects midnight UTC to be filled
    // in: 2025-03-01 becomes 2025-03-01T00:00:00Z. In the last row \n stands in a raw string, so
    // it is the JSON parser that makes a real line break of it. All three of its entries are
    // dropped, yet the registration must still be read: a bad status costs itself, not the record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statuses);
        const auto registration = registration_from_rdap(rdap_with(c.statuses, c.events));
        ASSERT_TRUE(registration);
        const std::string answer = render_whois_form("lapsed.org", *registration);
        const std::string dates = "Registry Expiry Date: 2025-01-10T00:00:00Z";
        // Has to hold before the substr below. With npos the sum would wrap around, npos + 42
        // giving 41, and some unrelated part of the answer would be compared.
        ASSERT_NE(answer.find(dates), std::string::npos);
        // Compares up to the end instead of searching for the lines, so that an extra line, a
        // missing one or a changed order fails too.
        EXPECT_EQ(answer.substr(answer.find(dates) + dates.size()), c.lines);
        const auto cut = testing::cut_like_the_app(answer);
        ASSERT_TRUE(cut);
        // The cut keeps the day and drops the time: 2025-01-10T00:00:00Z comes out as 2025-01-10.
        EXPECT_EQ(cut->bit_tarih, "2025-01-10");
        EXPECT_EQ(cut->bas_tarih, "2020-01-10");
    }
}

TEST(RegistryStatus, WhoisDomainStatusLinesBecomeTheSameWords) {
    // redemptionPeriod comes twice and must be kept once, at the place where it first appeared.
    // The link behind each code belongs to the line's value and has to go.
    const std::string whois =
        "Domain Name: LAPSED.ORG\r\n"
        "Creation Date: 2020-01-10T00:00:00Z\r\n"
        "Registry Expiry Date: 2025-01-10T00:00:00Z\r\n"
        "Registrar: Example Registrar, LLC.\r\n"
        "Registrar IANA ID: 9999\r\n"
        "Domain Status: redemptionPeriod https://icann.org/epp#redemptionPeriod\r\n"
        "Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited\r\n"
        "Domain Status: redemptionPeriod https://icann.org/epp#redemptionPeriod\r\n";
    const WhoisReading reading = read_whois(whois);
    ASSERT_EQ(reading.verdict, WhoisVerdict::registered);
    EXPECT_EQ(reading.registration.statuses,
              (std::vector<std::string>{"redemption period", "client transfer prohibited"}));
}

TEST(RegistryStatus, StatusWordsOfEppCodesAndRdapValues) {
    // A code is split before its capitals and lower-cased, pendingDelete giving "pending delete";
    // words already apart stay as they are. A value with something foreign in it is refused whole,
    // not trimmed to its good part: "status-2" does not become "status", nor does the one with a
    // line break become "ok". The last row holds nothing but letters, so its length of 60 is what
    // refuses it.
    const std::pair<std::string, std::string> cases[] = {
        {"pendingDelete", "pending delete"},
        {"pending delete", "pending delete"},
        {"  clientHold https://icann.org/epp#clientHold ", "client hold"},
        {"ok", "ok"},
        {"", ""},
        {"https://icann.org/epp#ok", ""},
        {"ok\r\nRegistrar: X", ""},
        {"status-2", ""},
        {std::string(60, 'a'), ""},
    };
    for (const auto& [raw, words] : cases)
        EXPECT_EQ(status_words(raw), words) << raw;
}

// The name servers and the signing reach the answer after the status lines, from RDAP and WHOIS
// alike; what is no host name is left out, and the app's old cutting still finds the dates.
TEST(RegistryStatus, NameServersAndSigningBecomeLinesOfTheAnswer) {
    // The repeated ns2 must be listed once, and ns1 loses its capitals and its final dot. The line
    // break in the fourth name is again a JSON escape, and the 7 is no string at all; neither may
    // spoil the servers beside it. A delegationSigned of false still yields a line, "unsigned".
    const std::string rdap = R"({"objectClassName": "domain", "ldhName": "ORNEK.COM", "status": ["active"],
        "nameservers": [{"objectClassName": "nameserver", "ldhName": "NS1.Ornek.NET."},
                        {"objectClassName": "nameserver", "ldhName": "ns2.ornek.net"},
                        {"objectClassName": "nameserver", "ldhName": "ns2.ornek.net"},
                        {"objectClassName": "nameserver", "ldhName": "x\nRegistrar: Thief"},
                        {"objectClassName": "nameserver", "ldhName": 7}],
        "secureDNS": {"delegationSigned": false},
        "events": [{"eventAction": "registration", "eventDate": "2020-01-10T00:00:00Z"},
                   {"eventAction": "expiration", "eventDate": "2030-01-10T00:00:00Z"}]})";
    // Here the same two servers come in WHOIS dress: one with an address behind the name, one with
    // a final dot. The third has a label that begins and ends with a hyphen, so it must not show
    // up in the answer.
    const std::string whois = "Domain Name: ORNEK.COM\r\n"
                              "Creation Date: 2020-01-10T00:00:00Z\r\n"
                              "Registry Expiry Date: 2030-01-10T00:00:00Z\r\n"
                              "Domain Status: ok https://icann.org/epp#ok\r\n"
                              "Name Server: NS1.ORNEK.NET 192.0.2.1\r\n"
                              "Name Server: ns2.ornek.net.\r\n"
                              "Name Server: -bad-.ornek.net\r\n"
                              "DNSSEC: signedDelegation\r\n";
    const auto from_rdap = registration_from_rdap(rdap);
    ASSERT_TRUE(from_rdap);
    const WhoisReading from_whois = read_whois(whois);
    ASSERT_EQ(from_whois.verdict, WhoisVerdict::registered);
    // The expected tails differ in the status and the DNSSEC word; the name server lines are
    // equal, whichever source they came from.
    const struct {
        const char* what;
        Registration registration;
        std::string tail;
    } cases[] = {
        {"rdap", *from_rdap,
         "\nDomain Status: active\nName Server: ns1.ornek.net\nName Server: ns2.ornek.net\nDNSSEC: unsigned"},
        {"whois", from_whois.registration,
         "\nDomain Status: ok\nName Server: ns1.ornek.net\nName Server: ns2.ornek.net\nDNSSEC: signed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = render_whois_form("ornek.com", c.registration);
        const std::string dates = "Registry Expiry Date: 2030-01-10T00:00:00Z";
        ASSERT_NE(answer.find(dates), std::string::npos);
        EXPECT_EQ(answer.substr(answer.find(dates) + dates.size()), c.tail);
        const auto cut = testing::cut_like_the_app(answer);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->bit_tarih, "2030-01-10");
    }
}

TEST(RegistryStatus, NameServerAndSigningWords) {
    // An accepted name is trimmed, cut at the first blank, lower-cased and freed of its final dot.
    // A single label, an empty label, an underscore, or a hyphen at the edge of a label refuses
    // it. The last row has 250 + 4 = 254 characters and a first label of 250, beyond the DNS
    // limits of 253 for a name and 63 for a label.
    const std::pair<std::string, std::string> hosts[] = {
        {"NS1.Example.COM.", "ns1.example.com"},
        {" ns-2.example.net 192.0.2.1 ", "ns-2.example.net"},
        {"localhost", ""},
        {"-ns.example.com", ""},
        {"ns..example.com", ""},
        {"ns.example.com-", ""},
        {"ns_1.example.com", ""},
        {std::string(250, 'a') + ".com", ""},
    };
    for (const auto& [raw, host] : hosts)
        EXPECT_EQ(nameserver_name(raw), host) << raw;
    // Five spellings come down to two words. One that is not known, such as "maybe", gives an
    // empty string and not a guess.
    const std::pair<std::string, std::string> signing[] = {
        {"signedDelegation", "signed"}, {"yes", "signed"}, {"Unsigned", "unsigned"}, {"no", "unsigned"},
        {"Inactive", "unsigned"},       {"maybe", ""},
    };
    for (const auto& [raw, words] : signing)
        EXPECT_EQ(dnssec_words(raw), words) << raw;
}

} // namespace
} // namespace vade::server
