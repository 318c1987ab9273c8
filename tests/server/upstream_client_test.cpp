/*
 * Runs lookups and the bootstrap refresh against fake servers on loopback and judges them by the
 * answers and by the connections, requests and questions those servers count. service_for sends
 * .com and .net names to base URLs of the test's choice, and unpaced() makes each lookup go
 * upstream without waiting its turn. Started gathers the answers of lookups that run at once. For
 * the refresh, TestAuthority makes the certificates, and a refresh that worked shows by an .org
 * name becoming answerable.
 */
#include "bootstrap_refresh.h"
#include "fake_registries.h"
#include "lookup_service.h"
#include "server_fixture.h"

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <thread>
#include <vector>

namespace vade::server::testing {
namespace {

using namespace std::chrono_literals;

const std::string rdap_found = R"({"objectClassName":"domain","ldhName":"ORNEK.COM",
  "events":[{"eventAction":"registration","eventDate":"2001-01-01T00:00:00Z"},
            {"eventAction":"expiration","eventDate":"2031-01-01T00:00:00Z"}]})";

// Looks for the expiry date in rdap_found, so "hata" or the data of another record does not pass.
bool found(const std::string& answer) {
    return answer.find("Registry Expiry Date: 2031-01-01") != std::string::npos;
}

LookupOptions unpaced() {
    LookupOptions options;
    // Zero lifts the limit per minute. The tests below send up to 200 lookups to one registry
    // together, and pacing would spread them out.
    options.registry.per_minute = 0;
    options.found_ttl = 0s; // every lookup goes upstream
    return options;
}

// The text is parsed without a check on the result, so the URLs must leave the JSON valid. No
// bootstrap entry exists here for endings other than com and net, which the refresh test relies
// on.
std::unique_ptr<LookupService> service_for(const LookupOptions& options, const std::string& com_url,
                                           const std::string& net_url = "http://127.0.0.1:9/") {
    const std::string bootstrap =
        R"({"services": [[["com"], [")" + com_url + R"("]], [["net"], [")" + net_url + R"("]]]})";
    return std::make_unique<LookupService>(options, *RdapBootstrap::parse(bootstrap),
                                           WhoisServerTable::parse("", ""));
}

// Lookups started together, and their answers as they come.
class Started {
public:
    // The callback holds `this` and may run after start() has returned, so a Started must not go
    // out of scope before its answers are in. The tests see to that by calling all().
    void start(LookupService& service, const std::string& name) {
        // Needs no lock: the test's own thread is the one that counts here and reads the number in
        // all(), while the callbacks touch just answers_.
        ++started_;
        service.start_lookup(name, {}, [this](std::string answer) {
            std::lock_guard lock(mutex_);
            answers_.push_back(std::move(answer));
            changed_.notify_all();
        });
    }
    std::size_t answered() {
        std::lock_guard lock(mutex_);
        return answers_.size();
    }
    // Every answer, once all have come (bounded).
    std::vector<std::string> all(std::chrono::seconds within = 20s) {
        // Answers stand in the order they came, not in the order of the starts. When the time runs
        // out, those that have come are returned, and a comparison with a full vector then fails
        // by its length.
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, within, [&] { return answers_.size() == started_; });
        return answers_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> answers_;
    std::size_t started_ = 0;
};

TEST(KeptConnections, LookupsAtOneRegistryGoOneAfterAnotherOnOneConnection) {
    FakeRdap registry;
    for (const char* name : {"bir", "iki", "uc"})
        registry.set("/domain/" + std::string(name) + ".com", {200, rdap_found, {}});
    auto service = service_for(unpaced(), registry.base_url());
    // "bir" is asked twice, and as found answers are not kept the repeat goes upstream too: four
    // requests for three names. lookup() returns with the answer, so the connection is free again
    // before the next name needs it.
    for (const char* name : {"bir", "iki", "uc", "bir"})
        EXPECT_TRUE(found(service->lookup(std::string(name) + ".com"))) << name;
    EXPECT_EQ(registry.requests(), 4);
    EXPECT_EQ(registry.connections(), 1u);
}

// It says nothing of closing, yet closes: the kept connection is found closed when it is taken, or
// fails before any answer when the query is sent on it, and the query goes on a new one.
TEST(KeptConnections, ARegistryThatClosesEachConnectionAfterItsAnswerIsStillAnswered) {
    ClosingRegistry registry(rdap_found);
    auto service = service_for(unpaced(), registry.base_url());
    // Four lookups must cost exactly four connections, so replacing a closed one may open one new
    // connection and no more.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(found(service->lookup("ornek.com"))) << "lookup " << i;
    EXPECT_EQ(registry.connections(), 4);
}

TEST(KeptConnections, AFewAreKeptPerRegistryAndNoneIsReusedPastItsIdleTime) {
    FakeRdap registry;
    // The delay of 300 ms makes the six lookups overlap. If one were answered early, its
    // connection could serve a later one and the count would stay below six.
    registry.set("/domain/ornek.com", {200, rdap_found, 300ms});
    LookupOptions options = unpaced();
    // Limits how many connections are kept after use, not how many are open at once: six are
    // opened below under a limit of two.
    options.upstream.connections.per_registry = 2;
    options.upstream.connections.idle_timeout = 400ms;
    auto service = service_for(options, registry.base_url());

    Started six;
    // All six ask for the same name, and the count below expects each to make its own query rather
    // than share one.
    for (int i = 0; i < 6; ++i)
        six.start(*service, "ornek.com");
    for (const auto& answer : six.all())
        EXPECT_TRUE(found(answer));
    ASSERT_EQ(registry.connections(), 6u) << "six at once, each on a connection of its own";

    // Two were kept: of three at once, two go on them and one on a new connection.
    Started three;
    for (int i = 0; i < 3; ++i)
        three.start(*service, "ornek.com");
    for (const auto& answer : three.all())
        EXPECT_TRUE(found(answer));
    // 6 from before plus 1, since two of the three found a kept connection.
    EXPECT_EQ(registry.connections(), 7u);

    // Longer than the idle time of 400 ms, so none of the kept connections may be used any more
    // and the next lookup opens the eighth.
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(found(service->lookup("ornek.com")));
    EXPECT_EQ(registry.connections(), 8u) << "past the idle time a kept connection is closed, not reused";
}

// Every lookup at the stalled registry waits on the one upstream loop; none holds a thread, so
// there is no share to run out of, and the other registry is asked as ever meanwhile.
TEST(UpstreamLoop, LookupsWaitingOnAStalledRegistryHoldNoThreadAndTheOthersAreAnsweredMeanwhile) {
    TricklingRegistry slow;
    FakeRdap quick;
    quick.set("/domain/hizli.net", {200, rdap_found, {}});
    LookupOptions options = unpaced();
    // With 0 there is no share per registry, so all 200 lookups can be under way at the slow one
    // together.
    options.threads_per_registry = 0;
    // A minute for both limits is longer than the 20 s that all() waits. Answers that arrive there
    // must therefore come from abort() and not from a limit running out.
    options.limits.total = 60s;
    options.budget = 60s;
    auto service = service_for(options, slow.base_url(), quick.base_url());

    constexpr int stalled_count = 200;
    Started stalled;
    for (int i = 0; i < stalled_count; ++i)
        stalled.start(*service, "takili" + std::to_string(i) + ".com");
    // Waits up to about ten seconds until each stalled lookup has its connection. Asking the quick
    // registry earlier would not show that it is served while all the others hang.
    for (int i = 0; i < 1000 && slow.connections() < stalled_count; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(slow.connections(), stalled_count);

    EXPECT_TRUE(found(service->lookup("hizli.net")));
    EXPECT_EQ(stalled.answered(), 0u) << "the stalled lookups are still waiting";

    // Cutting the lookups does not drop their callbacks: each one still delivers "hata", so all()
    // gets its full count.
    service->abort();
    const auto answers = stalled.all();
    EXPECT_EQ(answers, std::vector<std::string>(stalled_count, "hata"));
}

// A name server that never answers costs the lookups at that name their budget, and nothing else:
// the names it did answer, and registries given by address, are reached meanwhile.
TEST(UpstreamNames, RegistryNamesAreResolvedAndAHungNameServerHoldsUpNoOtherLookup) {
    FakeNameServer names;
    // Only this name gets an address. Questions for rdap.takili.example stay open, which is what
    // hangs the .com lookups.
    names.set("rdap.hizli.example", "127.0.0.1");
    FakeRdap quick;
    quick.set("/domain/hizli.net", {200, rdap_found, {}});
    quick.set("/domain/ikinci.net", {200, rdap_found, {}});
    // Takes from the last colon on, which stands before the port; the first one belongs to the
    // scheme. The piece can then follow another host name, so that both names lead to the same
    // port.
    const std::string port = quick.base_url().substr(quick.base_url().rfind(':'));
    LookupOptions options = unpaced();
    options.upstream.name_server = names.address();
    options.threads_per_registry = 0;
    // Ends the hung lookups well within the wait of all(). It also sets the pace of the test:
    // ikinci.net has to be answered inside this second, or answered() below would no longer be 0.
    options.budget = 1s;
    auto service =
        service_for(options, "http://rdap.takili.example" + port, "http://rdap.hizli.example" + port);

    EXPECT_TRUE(found(service->lookup("hizli.net"))) << "reached through the name server's answer";
    Started hung;
    for (int i = 0; i < 20; ++i)
        hung.start(*service, "takili" + std::to_string(i) + ".com");
    EXPECT_TRUE(found(service->lookup("ikinci.net")));
    EXPECT_EQ(hung.answered(), 0u);
    EXPECT_EQ(hung.all(), std::vector<std::string>(20, "hata")) << "their budget runs out";
    EXPECT_GT(names.questions(), 0);
}

// A certificate authority and the certificates it signs, made for the test and kept as PEM files.
class TestAuthority {
public:
    // The authority signs itself, as no issuer is passed. Its key and certificate stay in memory
    // for issue() to sign with, and its PEM file is what a client is told to trust.
    explicit TestAuthority(const std::filesystem::path& dir) : dir_(dir) {
        key_ = EVP_EC_gen("P-256");
        certificate_ = make(key_, "Vade test authority", nullptr, nullptr, "critical,CA:TRUE");
        write(certificate_, key_, "authority");
    }
    ~TestAuthority() {
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    std::filesystem::path file() const { return dir_ / "authority.pem"; }

    // A server certificate for `names` ("IP:127.0.0.1", "DNS:..."); its files are FILE.pem, FILE.key.
    void issue(const std::string& file, const std::string& names) {
        // Key and certificate live just until they are written; afterwards the two files are all
        // that remains of them.
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = make(key, "registry", certificate_, key_, "CA:FALSE", names.c_str());
        write(certificate, key, file);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    std::string path(const std::string& file, const char* ending) const {
        return (dir_ / (file + ending)).string();
    }

private:
    // Without an issuer the certificate names itself as issuer and is signed with its own key. The
    // caller owns the result and frees it.
    static X509* make(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
                      const char* constraints, const char* names = nullptr) {
        X509* certificate = X509_new();
        // X.509 counts versions from zero, so 2 means version 3, the one that may carry
        // extensions.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), issuer == nullptr ? 1 : 2);
        // Offsets in seconds from now: valid since an hour ago and for an hour to come, so the
        // certificate is already in force when it is first checked.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* subject = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
        // A verifier looks for the signer by this name, so it must equal the authority's subject
        // or no chain is found.
        X509_set_issuer_name(certificate, issuer == nullptr ? subject : X509_get_subject_name(issuer));
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer == nullptr ? certificate : issuer, certificate, nullptr, nullptr, 0);
        std::vector<std::pair<int, const char*>> extensions{{NID_basic_constraints, constraints}};
        // Both server certificates bear the common name "registry"; this entry is what ties each
        // to its host.
        if (names != nullptr)
            extensions.emplace_back(NID_subject_alt_name, names);
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // X509_add_ext stores a copy, at the end because of the -1, so the extension made here
            // is still ours to free.
            X509_add_ext(certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Must stay the last step: the signature covers the fields and extensions set above, and
        // changing one afterwards would make it invalid.
        X509_sign(certificate, issuer_key == nullptr ? key : issuer_key, EVP_sha256());
        return certificate;
    }
    void write(X509* certificate, EVP_PKEY* key, const std::string& file) const {
        FILE* out = std::fopen(path(file, ".pem").c_str(), "w");
        PEM_write_X509(out, certificate);
        std::fclose(out);
        out = std::fopen(path(file, ".key").c_str(), "w");
        // No cipher is given, so the key is stored unencrypted and the server can load it without
        // a passphrase.
        PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(out);
    }

    std::filesystem::path dir_;
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
};

// The daily bootstrap refresh over HTTPS, against a TLS server on loopback: it takes the file only
// from a server whose certificate chains to a trusted authority and names the host it asked.
TEST(BootstrapOverTls, TheServersCertificateIsCheckedBeforeTheFileIsTaken) {
    TempDir dir;
    TestAuthority authority(dir.path());
    authority.issue("for-this-address", "IP:127.0.0.1");
    authority.issue("for-another-name", "DNS:rdap.elsewhere.example");
    FakeRdap fresh_registry;
    fresh_registry.set("/domain/ornek.org", {200, rdap_found, {}});
    const std::string fresh = R"({"services": [[["org"], [")" + fresh_registry.base_url() + R"("]]]})";

    // `trusted` decides whether the client is given the authority's file, `taken` is the outcome
    // expected. Each of the two refused cases breaks one condition and keeps the other.
    struct Case {
        const char* what;
        const char* certificate;
        bool trusted;
        bool taken;
    };
    for (const Case c :
         {Case{"a certificate of a trusted authority for this address", "for-this-address", true, true},
          Case{"an authority the system does not trust", "for-this-address", false, false},
          Case{"a certificate for another name", "for-another-name", true, false}}) {
        httplib::SSLServer iana(authority.path(c.certificate, ".pem").c_str(),
                                authority.path(c.certificate, ".key").c_str());
        iana.Get("/rdap/dns.json", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(fresh, "application/json");
        });
        const int port = iana.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // bind_to_any_port has already returned the port, which the refresher's URL needs, before
        // this thread blocks in serving.
        std::thread serving([&] { iana.listen_after_bind(); });

        {
            // Made anew for each case and without an entry for org, so an answer for ornek.org can
            // come only from a file taken in this round.
            auto service = service_for(unpaced(), "http://127.0.0.1:9/");
            RequestLog log(nullptr);
            UpstreamClientOptions upstream;
            // Without a trust file the system's own authorities decide, and the one made here is
            // not among them.
            if (c.trusted)
                upstream.trust_file = authority.file().string();
            // Named after the case, so the file written in the first round is not mistaken for one
            // from a later round.
            const auto cache = dir.path() / (std::string(c.what) + ".json");
            BootstrapRefresher refresher("https://127.0.0.1:" + std::to_string(port) + "/rdap/dns.json",
                                         cache, *service, UpstreamLimits{}, log, upstream);
            // The return value, the lookup and the cache file must agree: a refused file changes
            // neither the table in use nor the disk.
            EXPECT_EQ(refresher.refresh_once(), c.taken) << c.what;
            EXPECT_EQ(found(service->lookup("ornek.org")), c.taken) << c.what;
            EXPECT_EQ(std::filesystem::exists(cache), c.taken) << c.what;
        } // its kept connection closes with it, so that the server stops at once

        // httplib's stop() has no effect on a server that is not running yet, and the join would
        // then wait for good.
        for (int i = 0; i < 500 && !iana.is_running(); ++i)
            std::this_thread::sleep_for(10ms);
        iana.stop();
        serving.join();
    }
}

} // namespace
} // namespace vade::server::testing
