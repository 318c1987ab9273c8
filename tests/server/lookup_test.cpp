/*
 * Runs LookupService against fake RDAP and WHOIS servers on the loopback and checks what it
 * answers: a WHOIS-like text for a registered name, "0" for a free one, "hata" for a failure. A
 * test sets canned answers on the fakes, looks a name up and then reads the fakes' request counts,
 * which tell a cached answer from one asked upstream. Time is a variable that tests push forward,
 * except where waiting for a registry's turn is itself tested and the real clock is used. The last
 * tests take the parts on their own: the bootstrap table, the WHOIS server table and the date
 * reader.
 */
#include "bootstrap_refresh.h"
#include "fake_registries.h"
#include "lookup_service.h"
#include "rdap_bootstrap.h"
#include "registration.h"
#include "server_fixture.h"
#include "whois_servers.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vade::server::testing {
namespace {

using namespace std::chrono_literals;

// An RDAP domain answer as a thick registry gives it, trimmed of links and notices.
const std::string rdap_found = R"({
  "objectClassName": "domain",
  "handle": "2138514_DOMAIN_COM-VRSN",
  "ldhName": "ORNEKALAN.COM",
  "status": ["client delete prohibited", "client transfer prohibited"],
  "entities": [{
    "objectClassName": "entity",
    "handle": "1068",
    "roles": ["registrar"],
    "publicIds": [{"type": "IANA Registrar ID", "identifier": "1068"}],
    "vcardArray": ["vcard", [["version", {}, "text", "4.0"],
                             ["fn", {}, "text", "Örnek Kayıt Hizmetleri, Inc."]]],
    "entities": [{
      "objectClassName": "entity",
      "roles": ["abuse"],
      "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", ""],
                               ["tel", {"type": "voice"}, "uri", "tel:+90.2120000000"],
                               ["email", {}, "text", "abuse@example.net"]]]
    }]
  }],
  "events": [
    {"eventAction": "registration", "eventDate": "1997-09-15T04:00:00Z"},
    {"eventAction": "expiration", "eventDate": "2028-09-14T04:00:00Z"},
    {"eventAction": "last update of RDAP database", "eventDate": "2026-02-10T12:00:00Z"}
  ],
  "secureDNS": {"delegationSigned": false},
  "nameservers": [{"objectClassName": "nameserver", "ldhName": "NS1.EXAMPLE.NET"}],
  "rdapConformance": ["rdap_level_0", "icann_rdap_technical_implementation_guide_0"]
})";

// A thick registry's port-43 answer.
const std::string whois_found =
    "   Domain Name: ORNEKALAN.ORG\r\n"
    "   Registry Domain ID: 5e3c2a7b1d_LROR\r\n"
    "   Registrar WHOIS Server: whois.example-registrar.com\r\n"
    "   Registrar URL: http://www.example-registrar.com\r\n"
    "   Updated Date: 2025-07-01T10:11:12Z\r\n"
    "   Creation Date: 2003-02-20T18:20:33Z\r\n"
    "   Registry Expiry Date: 2027-02-20T18:20:33Z\r\n"
    "   Registrar: Example Registrar, LLC.\r\n"
    "   Registrar IANA ID: 146\r\n"
    "   Registrar Abuse Contact Email: abuse@example-registrar.com\r\n"
    "   Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited\r\n"
    ">>> Last update of WHOIS database: 2026-02-10T12:00:00Z <<<\r\n"
    "\r\n"
    "NOTICE: The expiration date displayed in this record is the date the registrar's\r\n"
    "sponsorship of the domain name registration in the registry is currently set to expire.\r\n";

// A registry that words its labels otherwise and puts values on the next line.
const std::string whois_found_uk = "\r\n"
                                   "    Domain name:\r\n"
                                   "        ornek.co.uk\r\n"
                                   "\r\n"
                                   "    Registrar:\r\n"
                                   "        Example Ltd t/a Example Hosting [Tag = EXAMPLE]\r\n"
                                   "        URL: https://www.example.co.uk\r\n"
                                   "\r\n"
                                   "    Relevant dates:\r\n"
                                   "        Registered on: 01-Mar-2010\r\n"
                                   "        Expiry date:  01-Mar-2027\r\n"
                                   "        Last updated:  08-Feb-2026\r\n";

// Gives each test a fresh service with an empty cache. Names in .com have both RDAP and WHOIS,
// those in .org and .co.uk only WHOIS, so the choice of suffix decides which path a test takes.
class Lookup : public ::testing::Test {
protected:
    void SetUp() override {
        bootstrap_json_ = R"({"services": [[["com", "net"], [")" + rdap_.base_url() + R"("]]]})";
        // Tabs and spaces both separate the columns. The servers are bare addresses; the fake's
        // port comes from whois_port below.
        const std::string table = ".com VERISIGN 127.0.0.1\n.org\t127.0.0.1\n.co.uk 127.0.0.1\n"
                                  ".mil NONE\n.az WEB https://whois.az/\n";
        options_.limits.connect = 500ms;
        // Short enough that an answer delayed by 1000 ms overruns it, which the time-out test
        // relies on.
        options_.limits.total = 300ms;
        // 64 KiB, well above the canned answers and below the 100 KiB padding of the size test.
        options_.limits.max_bytes = 64 * 1024;
        options_.whois_port = whois_.port();
        // 0 turns the per-registry pacing off, so tests may ask as often as they like.
        options_.registry.per_minute = 0;
        // The lambda reads now_ through this, so moving now_ in a test also moves the time of a
        // service already built.
        options_.clock = [this] { return now_; };
        service_ = std::make_unique<LookupService>(options_, *RdapBootstrap::parse(bootstrap_json_),
                                                   WhoisServerTable::parse(table, "app\n"));
    }

    // Compared before and after a lookup: no change means that the cache answered.
    int upstream_requests() const { return rdap_.requests() + whois_.queries(); }

    FakeRdap rdap_;
    FakeWhois whois_;
    std::string bootstrap_json_;
    LookupOptions options_;
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::time_point{} + 24h;
    // Declared last and so destroyed first, while the fakes and the now_ its clock reads still
    // exist.
    std::unique_ptr<LookupService> service_;
};

// The canned answer is a status, a body and a delay; {} is no delay.
TEST_F(Lookup, RdapAnswerBecomesWhoisFormTheAppCuts) {
    rdap_.set("/domain/ornekalan.com", {200, rdap_found, {}});
    const std::string answer = service_->lookup("ornekalan.com");
    // The whole text is compared, so order and letter case count: the domain name comes out in
    // upper case, the name server in lower case. The abuse contact nested in the registrar and the
    // "last update" event leave no line.
    EXPECT_EQ(answer, "Domain Name: ORNEKALAN.COM\n"
                      "Registrar: Örnek Kayıt Hizmetleri, Inc.\n"
                      "Registrar IANA ID: 1068\n"
                      "Creation Date: 1997-09-15T04:00:00Z\n"
                      "Registry Expiry Date: 2028-09-14T04:00:00Z\n"
                      "Domain Status: client delete prohibited\n"
                      "Domain Status: client transfer prohibited\n"
                      "Name Server: ns1.example.net\n"
                      "DNSSEC: unsigned");
    // The status, name server and signing lines come after the dates: an app that knows nothing of
    // them cuts the same values.
    const auto cut = cut_like_the_app(answer);
    // Stops the test here, since the lines below dereference cut.
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->registrar, "Örnek Kayıt Hizmetleri, Inc.");
    // The cut keeps only the day: 1997-09-15T04:00:00Z becomes 1997-09-15.
    EXPECT_EQ(cut->bas_tarih, "1997-09-15");
    EXPECT_EQ(cut->bit_tarih, "2028-09-14");
    // .com has a WHOIS server too, so zero queries show that a good RDAP answer ends the lookup.
    EXPECT_EQ(whois_.queries(), 0);
}

// The bootstrap has no entry for .org, so the lookup goes straight to port 43.
TEST_F(Lookup, WhoisServesWhereRdapHasNoServer) {
    whois_.set("ornekalan.org", whois_found);
    const std::string answer = service_->lookup("  OrnekAlan.org ");
    // The blanks and capitals typed by the user are gone before the name is sent, and the line
    // ends with CR LF as the WHOIS protocol wants.
    EXPECT_EQ(whois_.last_query(), "ornekalan.org\r\n");
    const auto cut = cut_like_the_app(answer);
    ASSERT_TRUE(cut) << answer;
    EXPECT_EQ(cut->registrar, "Example Registrar, LLC.");
    EXPECT_EQ(cut->bas_tarih, "2003-02-20");
    EXPECT_EQ(cut->bit_tarih, "2027-02-20");
    EXPECT_NE(answer.find("Registrar IANA ID: 146\n"), std::string::npos);
    EXPECT_EQ(rdap_.requests(), 0);
}

// Here the value stands on the line after its label, and the URL line below the registrar must not
// join its name. 01-Mar-2010 has to come out as 2010-03-01.
TEST_F(Lookup, WhoisOfAnotherWordingAndDateForm) {
    whois_.set("ornek.co.uk", whois_found_uk);
    const auto cut = cut_like_the_app(service_->lookup("ornek.co.uk"));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->registrar, "Example Ltd t/a Example Hosting [Tag = EXAMPLE]");
    EXPECT_EQ(cut->bas_tarih, "2010-03-01");
    EXPECT_EQ(cut->bit_tarih, "2027-03-01");
}

TEST_F(Lookup, FailingRdapFallsBackToWhois) {
    const char* failures[] = {"500", "garbage", "not a domain object"};
    for (const char* failure : failures) {
        SCOPED_TRACE(failure);
        // A new name for each failure keeps the cache out of it; the number is the count of RDAP
        // requests so far, which grows with each round.
        const std::string name = std::string("yedek") + std::to_string(rdap_.requests()) + ".com";
        if (std::string(failure) == "500")
            rdap_.set("/domain/" + name, {500, "Internal error", {}});
        if (std::string(failure) == "garbage")
            rdap_.set("/domain/" + name, {200, "<html>\x01\xff", {}});
        if (std::string(failure) == "not a domain object") {
            rdap_.set("/domain/" + name, {200, R"({"objectClassName":"entity"})", {}});
        }
        std::string whois = whois_found;
        // 13 is the length of ORNEKALAN.ORG, so the record carries the name being asked for.
        whois.replace(whois.find("ORNEKALAN.ORG"), 13, name);
        whois_.set(name, whois);
        const auto cut = cut_like_the_app(service_->lookup(name));
        ASSERT_TRUE(cut);
        // This date stands only in the WHOIS text, so it proves where the answer came from.
        EXPECT_EQ(cut->bit_tarih, "2027-02-20");
    }
}

// Nothing is set on the fakes: they then answer 404 and "no match" by themselves.
TEST_F(Lookup, NotRegisteredAnswersZeroAndIsCachedForMinutes) {
    EXPECT_EQ(service_->lookup("bosta.com"), "0") << "RDAP says 404";
    EXPECT_EQ(service_->lookup("bosta.org"), "0") << "WHOIS says no match";
    // The one query is for bosta.org; bosta.com went no further than RDAP although .com has a
    // WHOIS server.
    EXPECT_EQ(whois_.queries(), 1) << "an RDAP 404 is final";
    const int before = upstream_requests();
    // Still cached after 4 minutes, asked again after 6: the lifetime lies between the two.
    now_ += 4min;
    EXPECT_EQ(service_->lookup("bosta.com"), "0");
    EXPECT_EQ(service_->lookup("bosta.org"), "0");
    EXPECT_EQ(upstream_requests(), before);
    now_ += 2min;
    EXPECT_EQ(service_->lookup("bosta.com"), "0");
    // Only bosta.com was looked up again, hence one more request and not two.
    EXPECT_EQ(upstream_requests(), before + 1);
}

// The entry serves at 59 minutes and has gone by 61. The lookup in capitals in between shows that
// letter case does not split the cache.
TEST_F(Lookup, FoundNamesAreCachedForAnHour) {
    rdap_.set("/domain/ornekalan.com", {200, rdap_found, {}});
    const std::string first = service_->lookup("ornekalan.com");
    now_ += 59min;
    EXPECT_EQ(service_->lookup("ORNEKALAN.com"), first);
    EXPECT_EQ(rdap_.requests(), 1);
    now_ += 2min;
    EXPECT_EQ(service_->lookup("ornekalan.com"), first);
    EXPECT_EQ(rdap_.requests(), 2);
}

TEST_F(Lookup, TimeOutsAnswerErrorAndAreNotCached) {
    // Both servers take 1000 ms against the 300 ms limit, so the lookup tries RDAP, then WHOIS,
    // and has nothing to give.
    rdap_.set("/domain/yavas.com", {200, rdap_found, 1000ms});
    whois_.set("yavas.com", whois_found, 1000ms);
    EXPECT_EQ(service_->lookup("yavas.com"), "hata");
    EXPECT_EQ(rdap_.requests(), 1);
    EXPECT_EQ(whois_.queries(), 1);
    // The clock has not moved, so a cached "hata" would still be served here.
    rdap_.set("/domain/yavas.com", {200, rdap_found, {}});
    EXPECT_TRUE(cut_like_the_app(service_->lookup("yavas.com"))) << "the failure was not cached";
}

TEST_F(Lookup, AnswersOverTheSizeCapAreRefused) {
    std::string huge = whois_found + std::string(100 * 1024, 'x');
    // Blanks after the closing brace are still valid JSON, and other tests accept this record
    // under another name, so only the size can be the reason for refusal.
    rdap_.set("/domain/buyuk.com", {200, rdap_found + std::string(100 * 1024, ' '), {}});
    whois_.set("buyuk.com", huge);
    EXPECT_EQ(service_->lookup("buyuk.com"), "hata");
}

TEST_F(Lookup, GarbageFromBothIsAnErrorAskedAgainLater) {
    // Valid JSON of the right class, but events is a number instead of a list.
    rdap_.set("/domain/bozuk.com", {200, "{\"objectClassName\":\"domain\",\"events\":7}", {}});
    // The text starts with a zero byte, so its length of 32 is given; without it the string would
    // be empty. "soon" is no date, so the expiry label alone must not make a registration.
    whois_.set("bozuk.com", std::string("\x00\x01\x02 Registry Expiry Date: soon\r\n", 32));
    EXPECT_EQ(service_->lookup("bozuk.com"), "hata");
    EXPECT_EQ(service_->lookup("bozuk.com"), "hata");
    // Two lookups at the same instant made two queries.
    EXPECT_EQ(whois_.queries(), 2) << "not cached";
}

// A registry that publishes no expiry: the name is registered, and the answer says which dates are
// not published, from RDAP and from WHOIS alike; it is cached as a found name.
TEST_F(Lookup, RegisteredWithoutDatesIsNoFreeName) {
    rdap_.set("/domain/tarihsiz.com", {200,
                                       R"({"objectClassName":"domain","ldhName":"tarihsiz.com",
        "status":["active"],"events":[{"eventAction":"registration","eventDate":"2001-02-03T00:00:00Z"}]})",
                                       {}});
    whois_.set("tarihsiz.org", "Domain: tarihsiz.org\nNserver: ns1.ornek.net\nStatus: connect\n");
    // The registration date is there, so only the expiry is listed as not published. The registrar
    // lines stay, with empty values.
    const std::string rdap = service_->lookup("tarihsiz.com");
    EXPECT_EQ(rdap, "Domain Name: TARIHSIZ.COM\nRegistrar: \nRegistrar IANA ID: \n"
                    "Creation Date: 2001-02-03T00:00:00Z\nDomain Status: active\nNot Published: expiry date");
    // This record has neither date, so both are listed. "Nserver" and "Status" are read as the
    // name server and domain status labels.
    const std::string whois = service_->lookup("tarihsiz.org");
    EXPECT_EQ(whois, "Domain Name: TARIHSIZ.ORG\nRegistrar: \nRegistrar IANA ID: \nDomain Status: connect\n"
                     "Name Server: ns1.ornek.net\nNot Published: expiry date\nNot Published: creation date");
    // The cut finds no expiry date and gives nothing, so such a name does not pass as a normal
    // answer there.
    EXPECT_FALSE(cut_like_the_app(rdap)) << "an older app sees a failed lookup";
    EXPECT_FALSE(cut_like_the_app(whois));
    const int before = upstream_requests();
    // 30 minutes is past the life of a "0" and within that of a found name, which tells the two
    // kinds of entry apart.
    now_ += 30min;
    EXPECT_EQ(service_->lookup("tarihsiz.com"), rdap);
    EXPECT_EQ(service_->lookup("tarihsiz.org"), whois);
    EXPECT_EQ(upstream_requests(), before);
}

// Asked too often, a registry answers with a notice: that is no "not registered", and the next
// lookup asks again.
TEST_F(Lookup, ARateLimitNoticeIsAnErrorAndNotCached) {
    whois_.set("sinirli.org", "% Error: 55000000002 Connection refused; access control limit exceeded\n");
    EXPECT_EQ(service_->lookup("sinirli.org"), "hata");
    whois_.set("sinirli.org", whois_found);
    EXPECT_TRUE(cut_like_the_app(service_->lookup("sinirli.org")));
    // One query for the notice and one for the record, with the clock standing still.
    EXPECT_EQ(whois_.queries(), 2);
}

// A registry that writes a number where a text belongs: the answer is no registration (the WHOIS
// server is asked instead), never an exception out of the lookup.
TEST_F(Lookup, RdapMembersOfAnotherTypeAreNoRegistration) {
    // The first two have the wrong type in a member that decides whether this is a registration.
    // The third has it only in the registrar's ID, beside two good dates.
    const char* answers[] = {
        R"({"objectClassName":5})",
        R"({"objectClassName":"domain","events":[{"eventAction":7,"eventDate":"2020-01-01T00:00:00Z"}]})",
        R"({"objectClassName":"domain","events":[{"eventAction":"registration","eventDate":"2020-01-01T00:00:00Z"},
            {"eventAction":"expiration","eventDate":"2030-01-01T00:00:00Z"}],
            "entities":[{"roles":["registrar"],"publicIds":[{"type":[],"identifier":"1"}]}]})",
    };
    int n = 0;
    for (const char* answer : answers) {
        const std::string name = "tur" + std::to_string(++n) + ".com";
        rdap_.set("/domain/" + name, {200, answer, {}});
        // Declared outside the macro, so that the checks below can read it.
        std::string got;
        EXPECT_NO_THROW(got = service_->lookup(name)) << answer;
        // n is already raised, so it is 1 and 2 for the first two answers. Nothing is set in the
        // WHOIS fake for these names, so the fallback cannot bring an expiry line either.
        if (n < 3)
            EXPECT_EQ(got.find("Registry Expiry Date"), std::string::npos) << answer;
        else
            EXPECT_NE(got.find("Registry Expiry Date: 2030-01-01"), std::string::npos) << answer;
    }
}

TEST_F(Lookup, RegistrarTextCannotDisturbTheCut) {
    const std::string registrar = "Örnek Kayıt Hizmetleri, Inc.";
    std::string hostile = rdap_found;
    // The doubled backslashes leave the JSON escapes \r\n in the text; they become a real line
    // break only when the service parses it. Relayed as they are, they would put a forged expiry
    // line ahead of the real one.
    hostile.replace(hostile.find(registrar), registrar.size(),
                    "Evil\\r\\nRegistry Expiry Date: 2099-01-01T00:00:00Z");
    rdap_.set("/domain/kotu.com", {200, hostile, {}});
    whois_.set("kotu.com", "Registrar: X\r\nRegistrar IANA ID: 1\r\n");
    // The record's own expiry of 2028 would print this label too, so its absence means that the
    // whole RDAP answer was dropped, not just the registrar. The WHOIS answer set above has no
    // dates.
    EXPECT_EQ(service_->lookup("kotu.com").find("Registry Expiry Date"), std::string::npos);

    // Registrar names that are cleaned and relayed, unlike the one above: each pair holds the text
    // as sent and as it must arrive.
    struct Disguise {
        const char* registry_wrote; // inside the RDAP JSON
        const char* relayed;
    };
    // A line break turns into one blank. The direction marks are taken out and the letters stay in
    // the order in which they were sent.
    const Disguise disguises[] = {
        {"Two\\nLines Ltd", "Two Lines Ltd"},
        // Turned around on screen it would read as another registrar; the name itself is registered.
        {"\\u202Edtl rartsigeR\\u202C Ornek", "dtl rartsigeR Ornek"},
        {"\\u2067Ornek\\u2069 \\u200FKayit", "Ornek Kayit"},
    };
    int n = 0;
    for (const auto& disguise : disguises) {
        const std::string name = "satir" + std::to_string(++n) + ".com";
        std::string text = rdap_found;
        text.replace(text.find(registrar), registrar.size(), disguise.registry_wrote);
        rdap_.set("/domain/" + name, {200, text, {}});
        const auto cut = cut_like_the_app(service_->lookup(name));
        ASSERT_TRUE(cut) << disguise.relayed;
        EXPECT_EQ(cut->registrar, disguise.relayed);
    }
}

TEST_F(Lookup, InvalidNamesNeverGoUpstream) {
    // The name ends up in a WHOIS query line and in an RDAP path. A line break in it would add a
    // second query line, and slashes or a percent sign would change the path, so such names must
    // be refused before anything is sent.
    for (const char* name : {"", "   ", "com", "a b.com", "ornek.com\r\nornek.org", "ornek..com", "-x.com",
                             "ornek.com/../../etc", "%00.com"}) {
        EXPECT_EQ(service_->lookup(name), "hata") << name;
    }
    EXPECT_EQ(upstream_requests(), 0);
}

// .mil is marked NONE and .az WEB in the server table, and .zz is in no table at all: each is an
// error, never a "0" that would call the name free.
TEST_F(Lookup, NamesWithoutAnyServiceAnswerError) {
    EXPECT_EQ(service_->lookup("ornek.mil"), "hata");
    EXPECT_EQ(service_->lookup("ornek.az"), "hata");
    EXPECT_EQ(service_->lookup("ornek.zz"), "hata");
    EXPECT_EQ(upstream_requests(), 0);
}

TEST_F(Lookup, EachRegistryIsRateLimited) {
    // Two tokens at the start, one more each minute, and no waiting for a token.
    options_.registry = {.per_minute = 1, .burst = 2, .max_wait = 0ms};
    // A service of its own, since service_ was built with pacing off and does not see later
    // changes of options_.
    LookupService limited(options_, *RdapBootstrap::parse(bootstrap_json_),
                          WhoisServerTable::parse(".org 127.0.0.1\n", ""));
    EXPECT_EQ(limited.lookup("bir.org"), "0");
    EXPECT_EQ(limited.lookup("iki.org"), "0");
    // Both tokens are spent, so this is refused without a query; the count below stays at 2.
    EXPECT_EQ(limited.lookup("uc.org"), "hata");
    EXPECT_EQ(whois_.queries(), 2);
    // One minute at one per minute gives back one token. The refusal was not cached, so the same
    // name now gets through.
    now_ += 1min;
    EXPECT_EQ(limited.lookup("uc.org"), "0");
}

// A list pasted into the app leaves faster than the registry's budget refills: the lookups past
// the burst wait for their tokens instead of answering "hata".
TEST_F(Lookup, LookupsOverTheRegistryBudgetWaitForATokenInsteadOfFailing) {
    // Tokens must refill while a lookup waits; the fixture's clock stands still during a call.
    options_.clock = std::chrono::steady_clock::now;
    // 1200 a minute is a token every 50 ms. Of the 12 lookups two use the burst and ten wait about
    // 50 ms each, far below the 2 s limit.
    options_.registry = {.per_minute = 1200, .burst = 2, .max_wait = 2s};
    LookupService paced(options_, *RdapBootstrap::parse(bootstrap_json_),
                        WhoisServerTable::parse(".org 127.0.0.1\n", ""));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(paced.lookup("liste" + std::to_string(i) + ".org", "kullanici"), "0") << i;
    EXPECT_EQ(whois_.queries(), 12);

    // Sent all at once, as the app's pasted list piles up at a slow registry: each waits its turn,
    // first come first served, so none waits longer than the queue ahead of it.
    options_.registry = {.per_minute = 600, .burst = 1, .max_wait = 1500ms};
    // 600 a minute is a token every 100 ms. With ten lookups at once and a burst of one, the last
    // waits about 900 ms, inside its 1500 ms.
    LookupService queued(options_, *RdapBootstrap::parse(bootstrap_json_),
                         WhoisServerTable::parse(".org 127.0.0.1\n", ""));
    std::vector<std::string> answers(10);
    std::vector<std::thread> asking;
    // Each thread writes only its own element of a vector that no longer grows, so no lock is
    // needed. i is captured by value because the loop goes on changing it.
    for (std::size_t i = 0; i < answers.size(); ++i)
        asking.emplace_back(
            [&, i] { answers[i] = queued.lookup("kuyruk" + std::to_string(i) + ".org", "kullanici"); });
    for (auto& thread : asking)
        thread.join();
    EXPECT_EQ(answers, std::vector<std::string>(10, "0"));
    // 12 from the paced service and 10 from this one; the fake counts for all of them together.
    EXPECT_EQ(whois_.queries(), 22);

    // The wait is bounded: past it the lookup answers "hata" and nothing goes upstream.
    options_.registry = {.per_minute = 1, .burst = 1, .max_wait = 100ms};
    // The next token is a minute away and the wait may last 100 ms, so the second lookup cannot
    // get one.
    LookupService starved(options_, *RdapBootstrap::parse(bootstrap_json_),
                          WhoisServerTable::parse(".org 127.0.0.1\n", ""));
    EXPECT_EQ(starved.lookup("ilk.org", "kullanici"), "0");
    EXPECT_EQ(starved.lookup("ikinci.org", "kullanici"), "hata");
    // 22 and the one that had a token.
    EXPECT_EQ(whois_.queries(), 23);
}

// One client asking as fast as it can from many threads takes no more than its share of a
// registry: another user's lookups are all answered, and the fast client is the one refused.
TEST_F(Lookup, AFastClientCannotTakeAnotherUsersShareOfARegistry) {
    options_.clock = std::chrono::steady_clock::now;
    // A token every 200 ms, and at most four lookups of one client waiting. With four of the fast
    // client's ahead of it, another user's lookup gets its token after about 1 s, inside the 1500
    // ms.
    options_.registry = {.per_minute = 300, .burst = 1, .max_wait = 1500ms, .max_waiting_per_client = 4};
    LookupService shared(options_, *RdapBootstrap::parse(bootstrap_json_),
                         WhoisServerTable::parse(".org 127.0.0.1\n", ""));
    std::atomic<bool> done{false};
    std::atomic<int> fast_answers{0}, fast_refusals{0}, counter{0};
    std::vector<std::thread> fast;
    // Eight threads against four waiting places, so some of them are turned away while the others
    // wait.
    for (int t = 0; t < 8; ++t) {
        fast.emplace_back([&] {
            while (!done) {
                // The shared counter makes every name new, so no answer comes from the cache
                // without a token.
                const auto answer = shared.lookup("hizli" + std::to_string(++counter) + ".org", "hizli");
                ++(answer == "0" ? fast_answers : fast_refusals);
            }
        });
    }
    std::vector<std::string> answers;
    // Asked one after the other: this client never has more than one lookup waiting.
    for (int i = 0; i < 6; ++i)
        answers.push_back(shared.lookup("sakin" + std::to_string(i) + ".org", "sakin"));
    // Must come before the joins, as the threads ask until they see it.
    done = true;
    for (auto& thread : fast)
        thread.join();
    EXPECT_EQ(answers, std::vector<std::string>(6, "0"));
    // The limit gives the fast client a share and does not shut it out.
    EXPECT_GT(fast_answers, 0);
    EXPECT_GT(fast_refusals, 0) << "over its share, the fast client is refused";
}

TEST_F(Lookup, ServedOverHttpWithThePaddedPieceOfAList) {
    rdap_.set("/domain/ornekalan.com", {200, rdap_found, {}});
    StorePlace place(Backend::sqlite);
    // The server needs a market to be built, though this test sends it only lookups.
    MarketService market(place.open(), 200ms);
    HttpServerOptions http;
    http.client_lookups_per_minute = 1;
    // Two lookups for a client at once, then one a minute; the three posts below are counted
    // against this.
    http.client_lookup_burst = 2;
    // Passes each lookup on to the fixture's service, which reports through done. The server is
    // declared after market, so it is destroyed first.
    RunningServer server(http, market, [this](const std::string& d, const std::string& c, auto done) {
        service_->start_lookup(d, c, std::move(done));
    });
    // The blank before the name is what splitting a list at its commas leaves.
    const auto result = server.post({{"komut", "domainkontrol"}, {"domain", " ornekalan.com"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    ASSERT_TRUE(cut_like_the_app(result->body));
    EXPECT_EQ(cut_like_the_app(result->body)->bit_tarih, "2028-09-14");
    // A request without a domain is an error, and it still uses up the second of the two lookups.
    EXPECT_EQ(server.post({{"komut", "domainkontrol"}})->body, "hata");
    // The name is valid and already cached, so only the client's rate can refuse it.
    EXPECT_EQ(server.post({{"komut", "domainkontrol"}, {"domain", "ornekalan.com"}})->body, "hata")
        << "over the client's lookup rate";
}

TEST(RdapBootstrapFile, LongestSuffixWinsAndHttpsComesFirst) {
    const auto bootstrap = RdapBootstrap::parse(R"({"services": [
      [["uk"], ["https://rdap.uk.example/"]],
      [["co.uk", "ORG.UK"], ["http://plain.example/co/", "https://secure.example/co"]]]})");
    ASSERT_TRUE(bootstrap);
    // Both "uk" and "co.uk" fit, and the longer one wins though it is listed later. The https
    // address moves to the front, and the slash it lacked is added so that a path can follow.
    EXPECT_EQ(bootstrap->base_urls("ornek.co.uk"),
              (std::vector<std::string>{"https://secure.example/co/", "http://plain.example/co/"}));
    // The suffix is written ORG.UK in the file and matches in lower case too.
    EXPECT_EQ(bootstrap->base_urls("ornek.org.uk").size(), 2u);
    EXPECT_EQ(bootstrap->base_urls("ornek.uk"), std::vector<std::string>{"https://rdap.uk.example/"});
    EXPECT_TRUE(bootstrap->base_urls("ornek.com").empty());
    // Neither a broken file nor one without services makes a table; a refresh depends on this to
    // keep the one it has.
    EXPECT_FALSE(RdapBootstrap::parse("not json"));
    EXPECT_FALSE(RdapBootstrap::parse(R"({"services": []})"));
}

TEST(RdapBootstrapFile, ShippedCopyCoversTheCommonDomains) {
    TempDir empty;
    // The directory is new, so there is no cached copy to read and the built-in table has to
    // answer.
    const auto bootstrap = load_bootstrap("", empty.path() / "no-cached-copy.json");
    for (const char* name : {"a.com", "a.net", "a.org", "a.info", "a.biz", "a.io", "a.co", "a.app", "a.dev",
                             "a.co.uk", "a.uk"}) {
        const auto urls = bootstrap.base_urls(name);
        // front() below needs at least one address.
        ASSERT_FALSE(urls.empty()) << name;
        EXPECT_TRUE(urls.front().starts_with("https://")) << name;
    }
}

TEST_F(Lookup, DailyRefreshReplacesTheBootstrapAndKeepsACopy) {
    FakeRdap other_registry;
    other_registry.set("/domain/ornek.org", {200, rdap_found, {}});
    // The new table moves .org, until now served by WHOIS only, to a second RDAP server.
    const std::string fresh = R"({"services": [[["org"], [")" + other_registry.base_url() + R"("]]]})";
    FakeRdap iana;
    iana.set("/rdap/dns.json", {200, fresh, {}});
    TempDir data;
    RequestLog log(nullptr);
    // The address to fetch, the file for the copy, and the service whose table is replaced.
    BootstrapRefresher refresher(iana.base_url() + "rdap/dns.json", data.path() / "rdap-dns.json", *service_,
                                 options_.limits, log);
    ASSERT_TRUE(refresher.refresh_once());
    EXPECT_TRUE(cut_like_the_app(service_->lookup("ornek.org")));
    // Without the new table this name would have been asked over WHOIS.
    EXPECT_EQ(whois_.queries(), 0);
    // Reads the saved file as a later start would, and must find the same address.
    const auto kept = load_bootstrap("", data.path() / "rdap-dns.json");
    EXPECT_EQ(kept.base_urls("ornek.org"), std::vector<std::string>{other_registry.base_url()});

    // A status of 200 is not enough: the body has to parse as a table before it replaces anything.
    iana.set("/rdap/dns.json", {200, "<html>maintenance</html>", {}});
    EXPECT_FALSE(refresher.refresh_once());
    EXPECT_TRUE(cut_like_the_app(service_->lookup("ornek.org"))) << "the old table stays";
}

TEST(WhoisServers, FirstSuffixWinsMarkersMeanNoServiceNewGtldsUseNic) {
    // Order matters here: .br.com stands before .com and .parliament.uk before .uk, because the
    // first suffix that fits is taken.
    const auto table = WhoisServerTable::parse(
        ".br.com\twhois.centralnic.net\n.com\tVERISIGN whois.verisign-grs.com\n"
        ".mil\tNONE\n.az\tWEB https://whois.az/\n.parliament.uk NONE\n.uk\twhois.nic.uk\n",
        "app\nxyz\n");
    EXPECT_EQ(table.server_for("ornek.br.com").value_or(""), "whois.centralnic.net");
    // The VERISIGN marker is skipped and the server after it is used.
    EXPECT_EQ(table.server_for("ornek.com").value_or(""), "whois.verisign-grs.com");
    EXPECT_EQ(table.server_for("ornek.co.uk").value_or(""), "whois.nic.uk");
    // NONE ends the search; it does not go on to the .uk line, which would fit as well.
    EXPECT_FALSE(table.server_for("ornek.parliament.uk"));
    EXPECT_FALSE(table.server_for("ornek.mil"));
    EXPECT_FALSE(table.server_for("ornek.az"));
    // No line of the table fits, but "app" is in the second list, so the server name is built as
    // whois.nic. and the suffix.
    EXPECT_EQ(table.server_for("ornek.app").value_or(""), "whois.nic.app");
    EXPECT_FALSE(table.server_for("ornek.zz"));
}

TEST(IsoTimestamp, ReadsTheRegistriesDateForms) {
    // A full timestamp with a T and a zone is kept as written, with its fraction or offset. Other
    // forms keep only the day, set to midnight UTC: "2027-02-20 18:20:33" loses its time. Dotted
    // dates are read by which end has the year.
    const std::pair<const char*, const char*> cases[] = {
        {"2027-02-20T18:20:33Z", "2027-02-20T18:20:33Z"},
        {"2027-02-20T18:20:33.0Z", "2027-02-20T18:20:33.0Z"},
        {"2027-02-20T18:20:33+03:00", "2027-02-20T18:20:33+03:00"},
        {"2027-02-20 18:20:33", "2027-02-20T00:00:00Z"},
        {"2027-02-20", "2027-02-20T00:00:00Z"},
        {"2027.02.20", "2027-02-20T00:00:00Z"},
        {"20.02.2027", "2027-02-20T00:00:00Z"},
        {"01-Mar-2027", "2027-03-01T00:00:00Z"},
        {"1 March 2027", "2027-03-01T00:00:00Z"},
        {"2028-02-29T00:00:00Z", "2028-02-29T00:00:00Z"},
        {"29.02.2000", "2000-02-29T00:00:00Z"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(iso_timestamp(input).value_or("<none>"), expected) << input;
    }
    // Days are checked against the calendar in each form: April has no 31st, 2027 is no leap year,
    // and neither is 1900, while 2000 above is. A five-digit year is refused and not cut to four.
    for (const char* bad : {"", "soon", "2027-13-01", "32.01.2027", "01-Foo-2027", "12345-01-01",
                            "2030-02-31T00:00:00Z", "2027-02-29", "31.04.2027", "29-Feb-1900"}) {
        EXPECT_FALSE(iso_timestamp(bad)) << bad;
    }
}

} // namespace
} // namespace vade::server::testing
