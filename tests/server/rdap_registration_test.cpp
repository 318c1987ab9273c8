/*
 * Feeds hand-written RDAP JSON to registration_from_rdap and checks which values it picks and
 * which texts it refuses. Two helpers build the JSON by pasting strings together: one gives a
 * complete domain object with both dates, the other a registrar entity to put into it. The first
 * test repeats or misplaces members in objects that must still be read; the second spoils a good
 * object in one way per row and expects no registration.
 */
#include "registration.h"

#include <gtest/gtest.h>

namespace vade::server {
namespace {

// A registered .com name's answer with `members` added at its end.
std::string answer_with(const std::string& members) {
    // `members` is pasted right behind the events list, so it must be empty or begin with a comma;
    // the closing brace is added here.
    return R"({"objectClassName":"domain","ldhName":"ORNEK.COM",)"
           R"("events":[{"eventAction":"registration","eventDate":"2020-01-02T00:00:00Z"},)"
           R"({"eventAction":"expiration","eventDate":"2030-01-02T00:00:00Z"}])" +
           members + "}";
}

// `fn` lands unescaped inside a JSON string, so a quote or backslash in it would change the
// document. `more` follows the vcard and needs its own leading comma.
std::string registrar(const std::string& fn, const std::string& more = "") {
    return R"({"objectClassName":"entity","roles":["registrar"],)"
           R"("vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text",")" +
           fn + R"("]]])" + more + "}";
}

// A registry that writes a member twice, or hides the values among others, gets the reading a
// parsed document gives: the member written last counts, and only the places RDAP names are read.
TEST(RdapRegistration, MembersGivenTwiceAndValuesInOtherPlaces) {
    struct Case {
        const char* what;
        // The row that repeats an event's date replaces 22 characters: the 20 of the timestamp and
        // its two quotes. The new text holds the old date and then a second eventDate, so 2032
        // must win over 2030.
        std::string json;
        // What the reading must give; an empty string means that the field stays empty. Of the
        // IANA IDs 11, 12 and 13 the answer is 12, because 13 has another type. Name servers come
        // out in lower case, and an entry that is a bare string, or whose ldhName is a list, is
        // passed over. The last secureDNS says "yes" as text, not as a boolean, so dnssec is empty
        // although the first one said true.
        std::string expires, registrar, iana_id, nameservers, dnssec;
    } cases[] = {
        {"events given twice: the last list counts",
         answer_with(R"(,"events":[{"eventAction":"expiration","eventDate":"2031-05-06T00:00:00Z"}])"),
         "2031-05-06T00:00:00Z", "", "", "", ""},
        {"an event's date given twice: the last counts",
         answer_with("").replace(answer_with("").find(R"("2030-01-02T00:00:00Z")"), 22,
                                 R"("2030-01-02T00:00:00Z","eventDate":"2032-03-04T00:00:00Z")"),
         "2032-03-04T00:00:00Z", "", "", "", ""},
        {"the first readable expiry counts, an unreadable one is passed over",
         R"({"objectClassName":"domain","ldhName":"ORNEK.COM","events":[)"
         R"({"eventAction":"expiration","eventDate":"soon"},)"
         R"({"eventAction":"expiration","eventDate":"2029-07-08T00:00:00Z"},)"
         R"({"eventAction":"expiration","eventDate":"2035-07-08T00:00:00Z"}]})",
         "2029-07-08T00:00:00Z", "", "", "", ""},
        {"the registrar is the first entity with the role, not one inside a contact",
         answer_with(R"(,"entities":[{"roles":["technical"],"entities":[)" + registrar("Inner Ltd.") + "]}," +
                     registrar("Outer Ltd.") + "," + registrar("Second Ltd.") + "]"),
         "2030-01-02T00:00:00Z", "Outer Ltd.", "", "", ""},
        {"its name is the first fn with a text",
         answer_with(R"(,"entities":[{"roles":["registrar"],"vcardArray":["vcard",[["fn",{},"text",7],)"
                     R"(["fn",{},"text","Named Ltd."],["fn",{},"text","Later Ltd."]]]}])"),
         "2030-01-02T00:00:00Z", "Named Ltd.", "", "", ""},
        {"its roles given twice: the last list counts",
         answer_with(R"(,"entities":[)" + registrar("First Ltd.", R"(,"roles":["abuse"])") + "," +
                     registrar("Second Ltd.") + "]"),
         "2030-01-02T00:00:00Z", "Second Ltd.", "", "", ""},
        {"the last IANA ID it lists counts",
         answer_with(R"(,"entities":[)" +
                     registrar("Ornek Ltd.",
                               R"(,"publicIds":[{"type":"IANA Registrar ID","identifier":"11"},)"
                               R"({"identifier":"12","type":"IANA Registrar ID"},)"
                               R"({"type":"other","identifier":"13"}])") +
                     "]"),
         "2030-01-02T00:00:00Z", "Ornek Ltd.", "12", "", ""},
        {"name servers, and signing given twice",
         answer_with(R"(,"nameservers":[{"ldhName":"NS1.ORNEK.NET"},"ns9.ornek.net",{"ldhName":["x.y"]},)"
                     R"({"ldhName":"ns0.ornek.net","ldhName":"ns2.ornek.net"}],)"
                     R"("secureDNS":{"delegationSigned":true},"secureDNS":{"delegationSigned":"yes"})"),
         "2030-01-02T00:00:00Z", "", "", "ns1.ornek.net,ns2.ornek.net", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto registration = registration_from_rdap(c.json);
        // The lines below dereference the result, so an empty one has to end the test here, which
        // also leaves the later rows unrun.
        ASSERT_TRUE(registration);
        EXPECT_EQ(registration->expires, c.expires);
        EXPECT_EQ(registration->registrar, c.registrar);
        EXPECT_EQ(registration->iana_id, c.iana_id);
        // Joining the names into one string checks their order as well as their number and
        // spelling.
        std::string nameservers;
        for (const auto& n : registration->nameservers)
            nameservers += (nameservers.empty() ? "" : ",") + n;
        EXPECT_EQ(nameservers, c.nameservers);
        EXPECT_EQ(registration->dnssec, c.dnssec);
    }
}

// Gives balanced empty lists: nested(2) is "[[]]". With 0 it gives an empty string, which is no
// JSON value.
std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// What is no whole domain object is no registration, however much of one came before the fault.
TEST(RdapRegistration, WhatIsNoWholeDomainObjectIsNoRegistration) {
    // The unspoiled text must be read first; otherwise the refusals below could come from the
    // helpers' JSON and prove nothing about the faults.
    const std::string whole = answer_with(R"(,"entities":[)" + registrar("Ornek Ltd.") + "]");
    ASSERT_TRUE(registration_from_rdap(whole));
    struct Case {
        const char* what;
        // Some rows are well-formed JSON and must still be refused. With the class given twice the
        // last one counts, so the object is an entity. 1e999 is beyond the largest double, about
        // 1.8e308. The 64 nested lists sit inside the domain object, which makes 65 levels, while
        // the 62 accepted at the end make 63.
        std::string json;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() - 1)},
        {"something after it", whole + " {}"},
        {"two objects", whole + whole},
        {"its class given again as another", answer_with(R"(,"objectClassName":"entity")")},
        {"a list holding it", "[" + whole + "]"},
        {"a registrar name carrying a label",
         answer_with(R"(,"entities":[)" + registrar("X Registrar: Y") + "]")},
        {"a number too large for a double", answer_with(R"(,"port43":1e999)")},
        {"a member nested deeper than any registry writes", answer_with(R"(,"remarks":)" + nested(64))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT lets the remaining rows run after a failure, since nothing here reads the result.
        EXPECT_FALSE(registration_from_rdap(c.json));
    }
    // Registries nest a dozen levels; far more than that still reads.
    EXPECT_TRUE(registration_from_rdap(answer_with(R"(,"remarks":)" + nested(62))));
}

} // namespace
} // namespace vade::server
