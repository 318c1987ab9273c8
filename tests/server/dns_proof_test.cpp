/*
 * Tests proof of control over a domain against a local DNS server with signed and unsigned zones.
 * The first tests query it through UnboundResolver and check_proof, once with the matching trust
 * anchor and once with a wrong one. The last test starts the real server with the same resolver
 * address and anchor, and sends proof checks and offers over HTTP. The DNS server is shared by the
 * whole suite, and its zones stay the same throughout.
 */
#include "child_server.h"
#include "local_dns.h"
#include "proof_of_control.h"
#include "unbound_resolver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vade::server::testing {
namespace {

const std::string owner_key = "k3y-of-the-first-owner-0123456789";
const std::string other_key = "k3y-of-somebody-else-9876543210";

// Builds one zone-file line. The owner name "_vade" is relative to the zone, and the token depends
// on both key and domain, so a record copied to another domain proves nothing there.
std::string record_for(const std::string& key, const std::string& name) {
    return "_vade IN TXT \"" + std::string(proof_prefix) + proof_token(key, name) + "\"";
}

// Four domains as their holders' DNS has them: the owner's record in a signed and in an unsigned
// zone, no record at all, and somebody else's.
std::vector<LocalDns::Zone> zones() {
    // The last value of each entry says whether the zone is signed.
    return {
        {"imzali-ornek.com", {record_for(owner_key, "imzali-ornek.com")}, true},
        {"imzasiz-ornek.com",
         {record_for(owner_key, "imzasiz-ornek.com"), "_vade IN TXT \"v=spf1 -all\""},
         false},
        {"kayitsiz-ornek.com", {"www IN A 127.0.0.1"}, true},
        {"baskasinin-ornek.com", {record_for(other_key, "baskasinin-ornek.com")}, false},
    };
}

class DnsProof : public ::testing::Test {
protected:
    // One DNS server is started for the suite rather than one per test, hence the static pointer
    // that is freed by hand.
    static void SetUpTestSuite() { dns_ = new LocalDns(zones()); }
    static void TearDownTestSuite() {
        delete dns_;
        dns_ = nullptr;
    }

    static LocalDns* dns_;
};

LocalDns* DnsProof::dns_ = nullptr;

TEST_F(DnsProof, TheResolverValidatesSignedZonesAndTellsUnsignedOnesApart) {
    ResolverOptions options;
    options.resolver = dns_->address();
    // The anchor belongs to the local server's own signatures; it is what lets the signed zone
    // count as validated.
    options.trust_anchor_files = {dns_->trust_anchor().string()};
    UnboundResolver dns(options);
    struct Case {
        const char* name;
        Proof proof;
    } const cases[] = {
        {"imzali-ornek.com", Proof::signed_zone},
        {"imzasiz-ornek.com", Proof::unsigned_zone},
        {"kayitsiz-ornek.com", Proof::missing},
        {"baskasinin-ornek.com", Proof::other_owner},
    };
    // Each check uses the token of owner_key, so the zone holding the record of other_key must
    // give other_owner rather than missing.
    for (const auto& c : cases)
        EXPECT_EQ(check_proof(dns, c.name, proof_token(owner_key, c.name)), c.proof) << c.name;

    // This zone also has an unrelated TXT record at the same name. Both texts are returned, and
    // the check above still found the proof among them.
    const TxtAnswer both = dns.txt("_vade.imzasiz-ornek.com");
    ASSERT_EQ(both.status, TxtAnswer::Status::found);
    EXPECT_EQ(both.texts.size(), 2u);
    EXPECT_FALSE(both.secure);
    const TxtAnswer absent = dns.txt("_vade.kayitsiz-ornek.com");
    EXPECT_EQ(absent.status, TxtAnswer::Status::none);
    EXPECT_TRUE(absent.secure) << "the absence itself is signed";
    // A name the server does not serve gets no answer, which is not an absence.
    EXPECT_EQ(dns.txt("_vade.baska-bir-yer.net").status, TxtAnswer::Status::failed);
}

TEST_F(DnsProof, ASignedZoneThatFailsValidationProvesNothing) {
    ResolverOptions options;
    options.resolver = dns_->address();
    // Zone and record are the same as in the passing case and only the anchor differs. The result
    // has to be bogus, not a fall back to an unsigned proof.
    options.trust_anchor_files = {dns_->wrong_trust_anchor().string()};
    UnboundResolver dns(options);
    EXPECT_EQ(check_proof(dns, "imzali-ornek.com", proof_token(owner_key, "imzali-ornek.com")), Proof::bogus);
}

TEST_F(DnsProof, VadeServerListsOnlyTheOffersItsResolverProves) {
    TempDir data;
    // ChildServer puts "--resolver off" first, so the address given here comes later and takes
    // effect. `data` is declared before the server and so outlives it.
    ChildServer server({"--data-dir", data.path().string(), "--rdap-refresh", "off", "--resolver",
                        dns_->address(), "--trust-anchor", dns_->trust_anchor().string()},
                       data.path() / "server.log");
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(20, 0);
    const auto post = [&](std::vector<std::pair<std::string, std::string>> fields) {
        const auto result =
            client.Post("/selvario.php", url_encode_form(fields), "application/x-www-form-urlencoded");
        // A failed request becomes a text that matches no expected answer, so the comparison
        // reports it instead of dereferencing an empty result.
        return result ? result->body : std::string("<no answer>");
    };
    const auto offer = [&](const std::string& name, const std::string& key) {
        return post({{"komut", "domain_kaydet"},
                     {"domain", name},
                     {"uzanti", "com"},
                     {"kategori", "7"},
                     {"fiyat", "1500 TL"},
                     {"iletisim", "0555 123 45 67"},
                     {"anahtar", key}});
    };
    // Sends only the token computed from the key and the full name, while an offer sends the key
    // itself.
    const auto check = [&](const std::string& name, const std::string& key) {
        return post({{"komut", "kanit_kontrol"},
                     {"domain", name},
                     {"uzanti", "com"},
                     {"kanit", proof_token(key, name + ".com")}});
    };

    // Each check is paired with an offer for the same name and key: the check names the reason,
    // and the offer must be refused or stored accordingly.
    EXPECT_EQ(check("kayitsiz-ornek", owner_key), "kayit_yok");
    EXPECT_EQ(offer("kayitsiz-ornek", owner_key), "0");
    EXPECT_EQ(check("baskasinin-ornek", owner_key), "baska_anahtar");
    EXPECT_EQ(offer("baskasinin-ornek", owner_key), "0");
    EXPECT_EQ(check("imzali-ornek", other_key), "baska_anahtar") << "the record is for one key only";
    EXPECT_EQ(offer("imzali-ornek", other_key), "0");

    EXPECT_EQ(check("imzali-ornek", owner_key), "imzali");
    EXPECT_EQ(offer("imzali-ornek", owner_key), "1");
    EXPECT_EQ(check("imzasiz-ornek", owner_key), "imzasiz");
    EXPECT_EQ(offer("imzasiz-ornek", owner_key), "1");
    EXPECT_EQ(offer("baskasinin-ornek", other_key), "1") << "its holder";

    const auto rows = nlohmann::json::parse(post({{"komut", "liste_oku"}}));
    // Five names and keys were tried as offers beyond the proven ones or with them, but only the
    // three answered "1" may appear as rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["domain"], "imzali-ornek");
    // "2" marks an offer proven in a signed zone and "1" one proven in an unsigned zone.
    EXPECT_EQ(rows[0]["dogrulama"], "2");
    EXPECT_EQ(rows[1]["dogrulama"], "1");
    EXPECT_EQ(rows[2]["domain"], "baskasinin-ornek");
}

} // namespace
} // namespace vade::server::testing
