/*
 * Checks how registry answers of many shapes become a Registration, and how a Registration is
 * written out again as WHOIS text. The first test gives sample texts to read_whois and compares
 * the verdict and, for registered names, the fields. The second fills a Registration by hand and
 * compares the whole text of render_whois_form. The third reads RDAP objects that lack one or both
 * dates. The tests share no state, so a new shape needs only a new row in the matching table.
 */
#include "registration.h"

#include <gtest/gtest.h>

namespace vade::server {
namespace {

// Answers shaped as country registries write theirs, and what each says of the name.
struct Shape {
    const char* what;
    // The registry's whole answer with its line breaks and indentation, since some values are
    // known only by the heading they stand under.
    std::string text;
    // Free needs words that say so, such as "nothing found" or "No match!!"; an empty answer is
    // unknown. A limit notice is unknown even with a "Domain:" line before it. An expiry that is
    // present but unreadable also gives unknown, whereas an answer with no expiry line can still
    // be registered.
    WhoisVerdict verdict;
    // Compared only when the verdict is registered. Dates are expected as full UTC timestamps:
    // 2001/02/03 becomes 2001-02-03T00:00:00Z. A "Changed" date is not taken as the creation date,
    // nor the date in "Connected (2027/05/31)" as the expiry. The registrar may stand behind
    // "Name:" in its section or alone on the first line under the heading.
    std::string expires, created, registrar, statuses;
};

// {"a", "b"} gives "a,b" and an empty list gives "". The comma depends on what is already written,
// so an empty first word leaves no trace.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : ",") + w;
    return out;
}

TEST(RegistryShapes, EachShapeOfAnswerSaysRegisteredFreeOrNothing) {
    // Expiry comes before creation in these rows, the other way round from the tables further
    // down. All are strings, so a swapped pair compiles and shows only as a failed comparison.
    const Shape shapes[] = {
        {"registered, no dates at all (as .de)",
         "% Restricted rights.\n%\n\nDomain: ornek.de\nNserver: ns1.ornek.net\nNserver: ns2.ornek.net\n"
         "Status: connect\nChanged: 2024-03-12T21:44:25+01:00\n",
         WhoisVerdict::registered, "", "", "", "connect"},
        {"free, with a status that says so (as .de)", "Domain: bosta.de\nStatus: free\n", WhoisVerdict::free,
         "", "", "", ""},
        {"registered, a registrar section and no dates (as .eu)",
         "Domain: ornek.eu\nScript: LATIN\n\nRegistrant:\n        NOT DISCLOSED!\n\nRegistrar:\n"
         "        Name: Ornek Registrar GmbH\n        Website: https://ornek.example\n\nName servers:\n"
         "        ns1.ornek.net\n",
         WhoisVerdict::registered, "", "", "Ornek Registrar GmbH", ""},
        {"free, in capitals (as .eu)", "Domain: bosta.eu\nStatus: AVAILABLE\n", WhoisVerdict::free, "", "",
         "", ""},
        {"registered, only a creation date (as .nl)",
         "Domain name: ornek.nl\nStatus: active\n\nRegistrar:\n   Ornek B.V.\n   Amsterdam\n\n"
         "Creation Date: 1999-05-27\n\nDomain nameservers:\n   ns1.ornek.nl\n",
         WhoisVerdict::registered, "", "1999-05-27T00:00:00Z", "Ornek B.V.", "active"},
        {"free, in a sentence (as .nl)", "bosta.nl is free\n", WhoisVerdict::free, "", "", "", ""},
        {"registered, lower-case labels without dates (as .at)",
         "domain:         ornek.at\nregistrant:     ORNK1234-NICAT\nnserver:        ns1.ornek.at\n"
         "changed:        20200101 10:20:30\nsource:         AT-DOM\n",
         WhoisVerdict::registered, "", "", "", ""},
        {"free (as .at)", "% Copyright (c)2024 by NIC.AT\n%\n% nothing found\n", WhoisVerdict::free, "", "",
         "", ""},
        {"registered, bracketed labels with dates (as .jp)",
         "[ JPRS database provides information on network administration. ]\n\n"
         "Domain Information:\n[Domain Name]                   ORNEK.JP\n\n[Registrant]                    "
         "Ornek K.K.\n"
         "[Name Server]                   ns1.ornek.jp\n[Created on]                    2001/02/03\n"
         "[Expires on]                    2027/02/28\n[Status]                        Active\n"
         "[Last Updated]                  2026/03/01 01:05:03 (JST)\n",
         WhoisVerdict::registered, "2027-02-28T00:00:00Z", "2001-02-03T00:00:00Z", "", ""},
        {"registered, lettered bracketed labels (as .co.jp)",
         "a. [Domain Name]                ORNEK.CO.JP\ng. [Organization]               Ornek K.K.\n"
         "p. [Name Server]                ns1.ornek.jp\n[State]                         Connected "
         "(2027/05/31)\n"
         "[Registered Date]               2005/05/10\n",
         WhoisVerdict::registered, "", "2005-05-10T00:00:00Z", "", ""},
        {"free, bracketed (as .jp)",
         "[ JPRS database provides information on network administration. ]\n"
         "No match!!\n",
         WhoisVerdict::free, "", "", "", ""},
        {"a rate-limit notice (as .de)",
         "% Error: 55000000002 Connection refused; access control limit exceeded\n", WhoisVerdict::unknown,
         "", "", "", ""},
        {"a rate-limit notice that also names the domain",
         "Domain: ornek.nl\nmaximum number of requests per second exceeded\n", WhoisVerdict::unknown, "", "",
         "", ""},
        {"a notice to come back later",
         "Your connection limit exceeded. Please slow down and try again later.\n", WhoisVerdict::unknown, "",
         "", "", ""},
        {"text of no known shape", "<html><body>Service Unavailable</body></html>\n", WhoisVerdict::unknown,
         "", "", "", ""},
        {"an expiry that cannot be read",
         "Domain Name: ORNEK.COM\nRegistry Expiry Date: soon\nRegistrar: X\n", WhoisVerdict::unknown, "", "",
         "", ""},
        {"nothing", "", WhoisVerdict::unknown, "", "", "", ""},
    };
    for (const Shape& s : shapes) {
        // Adds the row's description to a failure message, which would otherwise point at the same
        // line for all rows.
        SCOPED_TRACE(s.what);
        const WhoisReading reading = read_whois(s.text);
        EXPECT_EQ(reading.verdict, s.verdict);
        // For free and unknown answers the registration is not looked at, so the strings in those
        // rows have no effect.
        if (s.verdict != WhoisVerdict::registered)
            continue;
        EXPECT_EQ(reading.registration.expires, s.expires);
        EXPECT_EQ(reading.registration.created, s.created);
        EXPECT_EQ(reading.registration.registrar, s.registrar);
        EXPECT_EQ(joined(reading.registration.statuses), s.statuses);
    }
}

// The answer names each date the registry keeps to itself at the end; an app that knows only the
// dates' labels finds no "Registry Expiry Date" (or no "Creation Date:") and sees a failed lookup.
TEST(RegistryShapes, AnAnswerWithoutDatesSaysWhichAreNotPublished) {
    struct Case {
        const char* what;
        // `answer` is the exact text, with no line break at its end. The name is in capitals
        // although it is passed in lower case, and "Registrar IANA ID: " stays, trailing space
        // included, when there is no ID. A missing date loses its own line and gets a "Not
        // Published" line after the status; with both missing, expiry is named first.
        std::string created, expires, answer;
    } cases[] = {
        {"neither", "", "",
         "Domain Name: ORNEK.DE\nRegistrar: Ornek GmbH\nRegistrar IANA ID: \nDomain Status: connect\n"
         "Not Published: expiry date\nNot Published: creation date"},
        {"no expiry", "1999-05-27T00:00:00Z", "",
         "Domain Name: ORNEK.DE\nRegistrar: Ornek GmbH\nRegistrar IANA ID: \nCreation Date: "
         "1999-05-27T00:00:00Z\n"
         "Domain Status: connect\nNot Published: expiry date"},
        {"no creation", "", "2027-02-28T00:00:00Z",
         "Domain Name: ORNEK.DE\nRegistrar: Ornek GmbH\nRegistrar IANA ID: \nRegistry Expiry Date: "
         "2027-02-28T00:00:00Z\nDomain Status: connect\nNot Published: creation date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values go in by position, with creation third and expiry fourth. If those two members
        // changed places in Registration, this would still compile and mix up the dates.
        Registration registration{"Ornek GmbH", "", c.created, c.expires, {"connect"}, "", {}, ""};
        EXPECT_EQ(render_whois_form("ornek.de", registration), c.answer);
    }
}

TEST(RegistryShapes, RdapDomainObjectsWithoutDates) {
    struct Case {
        const char* what;
        // The line breaks and indentation inside these raw strings are part of the JSON text,
        // where they count as plain whitespace.
        std::string json;
        // Whether the object must be read at all. A domain object with a name is read with one
        // date or none, and the name may be given as ldhName or unicodeName. The row without a
        // name and the entity row must give nothing.
        bool registration;
        // "last changed" fills neither date: the first row has such an event from 2024 and still
        // expects an empty expiry.
        std::string created, expires;
    } cases[] = {
        {"no expiration event",
         R"({"objectClassName":"domain","ldhName":"ornek.de","status":["active"],
             "events":[{"eventAction":"registration","eventDate":"2001-02-03T00:00:00Z"},
                       {"eventAction":"last changed","eventDate":"2024-01-01T00:00:00Z"}]})",
         true, "2001-02-03T00:00:00Z", ""},
        {"no registration event",
         R"({"objectClassName":"domain","ldhName":"ornek.de",
             "events":[{"eventAction":"expiration","eventDate":"2027-02-28T00:00:00Z"}]})",
         true, "", "2027-02-28T00:00:00Z"},
        {"no events, named in Unicode", R"({"objectClassName":"domain","unicodeName":"örnek.de"})", true, "",
         ""},
        {"no events and no name", R"({"objectClassName":"domain","events":7})", false, "", ""},
        {"not a domain", R"({"objectClassName":"entity","ldhName":"ornek.de"})", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto registration = registration_from_rdap(c.json);
        // Compares presence in both directions, so a row that is wrongly read fails just like one
        // that is wrongly refused, and the code below never dereferences an empty result.
        ASSERT_EQ(registration.has_value(), c.registration);
        // A row that is rightly refused has no dates to compare.
        if (!registration)
            continue;
        EXPECT_EQ(registration->created, c.created);
        EXPECT_EQ(registration->expires, c.expires);
    }
}

} // namespace
} // namespace vade::server
