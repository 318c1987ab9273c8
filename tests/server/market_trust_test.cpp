/*
 * Checks what the market does when an offer must be backed by a TXT record in the domain's own
 * DNS. Tests publish, remove or break records in a fake resolver, post offers and checks over
 * loopback HTTP, and read the result from the answer word and the listed "dogrulama" level. The
 * service shares the resolver and reads its time from the fixture's now_, so records and hours can
 * change under a running market. Rechecks happen when a test calls recheck_proofs(), which keeps
 * grace periods exact to the hour.
 */
#include "fake_resolver.h"
#include "proof_of_control.h"
#include "server_fixture.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace vade::server::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;
using namespace std::chrono_literals;

const std::string owner_key = "k3y-of-the-first-owner-0123456789";
const std::string other_key = "k3y-of-somebody-else-9876543210";

// The contact is a parameter here, after the key, so that a test can vary it while the rest of the
// offer stays valid.
Fields offer_fields(std::string domain, std::string uzanti, std::string key = owner_key,
                    std::string iletisim = "0555 123 45 67") {
    return {{"komut", "domain_kaydet"}, {"domain", std::move(domain)}, {"uzanti", std::move(uzanti)},
            {"kategori", "7"},          {"fiyat", "1500 TL"},          {"iletisim", std::move(iletisim)},
            {"anahtar", std::move(key)}};
}

// The market with proof of control asked of every offer, DNS played by a fake and time by a clock
// the test moves; over loopback HTTP as the app reaches it.
class MarketTrustTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (const auto reason = StorePlace::unavailable_reason(GetParam()); !reason.empty()) {
            GTEST_SKIP() << reason;
        }
        place_ = std::make_unique<StorePlace>(GetParam());
        start();
    }

    // Builds the service and server afresh on the same store, so a test can restart the market
    // with other quotas and keep its offers, DNS records and time. The server goes first because
    // it uses the service. A quota of zero sets no limit.
    void start(OfferQuotaLimits quota = {0, 0, 0}) {
        server_.reset();
        market_.reset();
        MarketTrust trust;
        // The resolver is shared and not copied, so records published after the start are seen by
        // the next query.
        trust.resolver = dns_;
        trust.quota = quota;
        trust.grace = 72h;
        // Offers stored without any proof get 30 days, ten times the 72 hours granted to a proof
        // that lapses.
        trust.unproven_grace = 30 * 24h;
        // Reads the member at the time of the call, so adding to now_ moves the service's clock at
        // once, with no restart.
        trust.now = [this] { return now_; };
        market_ = std::make_unique<MarketService>(place_->open(), 200ms, nullptr, std::move(trust));
        HttpServerOptions options;
        options.client_writes_per_minute = 0;
        options.client_lookups_per_minute = 0;
        server_ = std::make_unique<RunningServer>(
            options, *market_, [](const std::string&, const std::string&) { return std::string("hata"); });
    }

    // Publishes the record the app shows for this name and key, in a signed zone or not.
    void publish(const std::string& name, const std::string& key = owner_key, bool secure = false) {
        // The record lies at "_vade." plus the name and holds the prefix and a token made from
        // both key and name. Pass the name in its ASCII form, since the token and the DNS name are
        // both built from it.
        dns_->publish("_vade." + name, {std::string(proof_prefix) + proof_token(key, name)}, secure);
    }

    std::string answer(const Fields& fields) const {
        const auto result = server_->post(fields);
        EXPECT_TRUE(result) << "no answer over loopback";
        return result ? result->body : std::string("<no answer>");
    }

    std::string check(const std::string& domain, const std::string& uzanti,
                      const std::string& key = owner_key) {
        // The check sends the token, not the key. The token is made from the name as given, so
        // this helper fits plain ASCII names; the tests with other scripts post their fields
        // themselves.
        const std::string ascii = domain + "." + uzanti;
        return answer({{"komut", "kanit_kontrol"},
                       {"domain", domain},
                       {"uzanti", uzanti},
                       {"kanit", proof_token(key, ascii)}});
    }

    nlohmann::json listed() const {
        const std::string body = answer({{"komut", "liste_oku"}});
        // An empty market answers "0", which would otherwise parse as a number and not as an empty
        // array.
        return body == "0" ? nlohmann::json::array() : nlohmann::json::parse(body);
    }

    // Resolver and clock are declared before the service that uses them, so they outlive it when
    // the fixture is destroyed.
    std::shared_ptr<FakeTxtResolver> dns_ = std::make_shared<FakeTxtResolver>();
    // A fixed start, 20000 days after the clock's epoch, makes ages depend only on what a test
    // adds.
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::time_point{} + 20000 * 24h;
    std::unique_ptr<StorePlace> place_;
    std::unique_ptr<MarketService> market_;
    std::unique_ptr<RunningServer> server_;
};

TEST_P(MarketTrustTest, OfferIsListedOnlyWithTheOwnersRecordInItsDns) {
    // Nothing published: refused, and the check says why.
    EXPECT_EQ(answer(offer_fields("ornekalan", "com")), "0");
    EXPECT_EQ(check("ornekalan", "com"), "kayit_yok");

    // Somebody else's token at the name: the holder is somebody else.
    publish("ornekalan.com", other_key);
    // A record exists, but with a token from another key: the check tells this apart from no
    // record at all, while the offer is answered "0" in both cases.
    EXPECT_EQ(check("ornekalan", "com"), "baska_anahtar");
    EXPECT_EQ(answer(offer_fields("ornekalan", "com")), "0");
    EXPECT_TRUE(listed().empty());

    publish("ornekalan.com");
    // A record in an unsigned zone is enough to be listed. The signature only raises the level
    // shown, from "1" to "2".
    EXPECT_EQ(check("ornekalan", "com"), "imzasiz");
    EXPECT_EQ(answer(offer_fields("ornekalan", "com")), "1");
    publish("imzali.com.tr", owner_key, true);
    EXPECT_EQ(check("imzali", "com.tr"), "imzali");
    EXPECT_EQ(answer(offer_fields("imzali", "com.tr")), "1");

    const auto rows = listed();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["dogrulama"], "1") << "an unsigned zone";
    EXPECT_EQ(rows[1]["dogrulama"], "2") << "validated by DNSSEC";
    EXPECT_EQ(check("ornekalan", "com"), "satista");
    // For a name already on offer the check answers without asking DNS: the last query is still
    // the one for the other name, made before the list was read.
    EXPECT_EQ(dns_->asked().back(), "_vade.imzali.com.tr");
}

TEST_P(MarketTrustTest, DnsTroubleAnswersErrorAndAFailedSignatureRefuses) {
    dns_->fail("_vade.ornekalan.com");
    // A resolver that fails proves nothing about the name, so the answer is "hata" and not a
    // refusal. A bad signature is a definite result and gives "0".
    EXPECT_EQ(answer(offer_fields("ornekalan", "com")), "hata");
    EXPECT_EQ(check("ornekalan", "com"), "hata");
    dns_->bogus("_vade.ornekalan.com");
    EXPECT_EQ(answer(offer_fields("ornekalan", "com")), "0");
    EXPECT_EQ(check("ornekalan", "com"), "imza_gecersiz");
    EXPECT_TRUE(listed().empty());
}

TEST_P(MarketTrustTest, TheStoreKeepsNeitherTheKeyNorAnythingThatWithdrawsInTheOwnersName) {
    publish("ornekalan.com");
    ASSERT_EQ(answer(offer_fields("ornekalan", "com")), "1");
    // The token is public: it is in DNS. Sent as a key it withdraws nothing.
    const std::string token = proof_token(owner_key, "ornekalan.com");
    EXPECT_EQ(token.size(), 32u);
    // Not even the first eight characters of the key may show up in the token, which anyone can
    // read in DNS.
    EXPECT_EQ(token.find(owner_key.substr(0, 8)), std::string::npos);
    EXPECT_NE(token, proof_token(owner_key, "ornekalan.net")) << "a token is worth one name only";
    EXPECT_NE(token, proof_token(other_key, "ornekalan.com"));
    // The worked example of the server's documentation, which the app's own test states too.
    EXPECT_EQ(proof_token("3f9c2a7e5b1d48c6a0e9f7b3d2c1a4e5968b7c0d1e2f3a4b5c6d7e8f9a0b1c2d", "ornek.com.tr"),
              "6164faa5ddd3fb4ba221a35592091b3c");
    // Sends the token where the key belongs. Keys of 31 and 33 characters are accepted in these
    // tests, so the token's 32 are not refused for their length.
    EXPECT_EQ(answer({{"komut", "domain_sil"},
                      {"domain", "ornekalan"},
                      {"uzanti", "com"},
                      {"neden", "1"},
                      {"anahtar", token}}),
              "0");
    ASSERT_EQ(listed().size(), 1u);
    // Only SQLite keeps its data in files the test can read directly. The write-ahead log is
    // searched too, because a recent write can still be there and not yet in the main file.
    if (GetParam() == Backend::sqlite) {
        std::ifstream file(std::filesystem::path(place_->data_dir()) / "market.db", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::ifstream wal(std::filesystem::path(place_->data_dir()) / "market.db-wal", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
        EXPECT_EQ((bytes + log).find(owner_key), std::string::npos);
    }
}

// A name whose offer must answer "0", with the word the check must give as the reason.
struct NameCase {
    const char* what;
    const char* domain;
    const char* uzanti;
    const char* word; // what "kanit_kontrol" says of it
};

TEST_P(MarketTrustTest, LookalikesAndNamesUnderNoRegistryAreRefused) {
    // These six are listed first because a lookalike is judged against names already on offer.
    for (const char* name : {"apple", "scope", "google", "toyota", "paypal", "mama"}) {
        publish(std::string(name) + ".com");
        ASSERT_EQ(answer(offer_fields(name, "com")), "1") << name;
    }
    const NameCase cases[] = {
        {"Cyrillic letters that look Latin", "\u0430\u0440\u0440\u04CF\u0435", "com", "benzer"}, // аррӏе
        {"Cyrillic dze, es, o, er, ie", "\u0455\u0441\u043E\u0440\u0435", "com", "benzer"},      // ѕсоре
        {"Greek capitals", "\u03A4\u039F\u03A5\u039F\u03A4\u0391", "com", "benzer"}, // ΤΟΥΟΤΑ
        {"a capital I for an l", "paypaI", "com", "benzer"},
        {"a Latin alpha for an a", "p\u0251ypal", "com", "benzer"}, // pɑypal
        {"rn beside a listed m", "rnama", "com", "benzer"},
        {"Cyrillic capitals in the extension", "GOOGLE", "\u0421\u041E\u041C", "sonek"}, // GOOGLE.СОМ
        {"an extension no registry has", "com", "evil-phish", "sonek"},
        {"an extension of digits", "ornek", "123", "sonek"},
        {"a name under someone's domain", "magaza", "ornek.com.tr", "sonek"},
        {"the same name in capitals", "GOOGLE", "com", "satista"},
    };
    for (const auto& c : cases) {
        publish(std::string(c.domain) + "." + c.uzanti);
        EXPECT_EQ(answer(offer_fields(c.domain, c.uzanti)), "0") << c.what;
        // The offer's "0" doesn't say why, so the check's word pins the reason. The proof sent is
        // no valid token, yet the word still concerns the name: names are judged before the proof.
        EXPECT_EQ(
            answer({{"komut", "kanit_kontrol"}, {"domain", c.domain}, {"uzanti", c.uzanti}, {"kanit", "x"}}),
            c.word)
            << c.what;
    }
    EXPECT_EQ(listed().size(), 6u);

    // Names of their own script, and a plain name beside no lookalike, are listed.
    const std::pair<const char*, const char*> fine[] = {
        {"\u043F\u0440\u0438\u043C\u0435\u0440", "\u0440\u0444"}, // пример.рф
        {"\u00E7i\u00E7ek", "com.tr"},                            // çiçek.com.tr
        {"M\u00DCLLER", "de"},                                    // MÜLLER.de
        {"Paypal-Yedek", "com"},
    };
    // "kayit_yok" is the good outcome here: the name passed the lookalike and extension checks,
    // and only the DNS record is lacking.
    for (const auto& [domain, uzanti] : fine)
        EXPECT_EQ(answer({{"komut", "kanit_kontrol"}, {"domain", domain}, {"uzanti", uzanti}}), "kayit_yok")
            << domain;
    // Published under the ASCII name, as the holder's DNS has it.
    publish("xn--e1afmkfd.xn--p1ai");
    // The offer comes in Cyrillic and the record lies under the punycode name, so the server has
    // to convert the name before it asks DNS and compares the token.
    EXPECT_EQ(answer(offer_fields("\u043F\u0440\u0438\u043C\u0435\u0440", "\u0440\u0444")), "1");
    publish("xn--iek-1lab.com.tr");
    EXPECT_EQ(answer(offer_fields("\u00E7i\u00E7ek", "com.tr")), "1");
    // The record is in lower case while the offer has capitals: the token only matches if the name
    // is lowered first.
    publish("paypal-yedek.com");
    EXPECT_EQ(answer(offer_fields("Paypal-Yedek", "com")), "1");
}

TEST_P(MarketTrustTest, ContactsThatShowNothingAreRefused) {
    // With the record in place, the contact is the only thing wrong with the offers below. The one
    // with a visible contact then succeeds under the same name.
    publish("ornekalan.com");
    const std::pair<const char*, std::string> cases[] = {
        {"blanks", "   "},
        {"a tab and a line break", "\t\r\n"},
        {"zero-width spaces and joiners", "\u200B\u200C\u200D\u2060"},
        {"a byte-order mark", "\uFEFF"},
        {"Hangul fillers", "\u3164\u115F"},
        {"the blank Braille pattern", "\u2800\u2800"},
        {"no-break and ideographic spaces", "\u00A0\u3000"},
        {"a soft hyphen", "\u00AD"},
    };
    for (const auto& [what, contact] : cases)
        EXPECT_EQ(answer(offer_fields("ornekalan", "com", owner_key, contact)), "0") << what;
    EXPECT_TRUE(listed().empty());
    // Right-to-left letters beside digits are text like any other: the app isolates them.
    EXPECT_EQ(answer(offer_fields("ornekalan", "com", owner_key, "\u05D3\u05E0\u05D9 0555 123 45 67")), "1");
    // The contact must come back unchanged, right-to-left letters included.
    EXPECT_EQ(listed()[0]["iletisim"], "\u05D3\u05E0\u05D9 0555 123 45 67");
}

TEST_P(MarketTrustTest, DailyQuotasPerKeyPerAddressAndInAllAnswerError) {
    // The limits are per key, per address and for the whole market, in that order: 2, 3 and 4
    // stored offers a day.
    start({2, 3, 4});
    for (const std::string name : {"bir", "iki", "uc", "dort", "bes"}) {
        const std::string ascii = name + ".com";
        // Both keys' tokens are published at each name, so either key may offer it and only the
        // quotas decide.
        dns_->publish("_vade." + ascii, {std::string(proof_prefix) + proof_token(owner_key, ascii),
                                         std::string(proof_prefix) + proof_token(other_key, ascii)});
    }
    // A refused offer counts for nobody: only stored ones use the day's room.
    EXPECT_EQ(answer(offer_fields("yayinsiz", "com")), "0");
    EXPECT_EQ(answer(offer_fields("bir", "com")), "1");
    EXPECT_EQ(answer(offer_fields("iki", "com")), "1");
    EXPECT_EQ(answer(offer_fields("uc", "com")), "hata") << "third of one key in a day";
    // The other key's first offer and the third from this address. That fills the address limit,
    // so the next one fails although this key still has room.
    EXPECT_EQ(answer(offer_fields("uc", "com", other_key)), "1");
    EXPECT_EQ(answer(offer_fields("dort", "com", other_key)), "hata") << "fourth from one address";
    EXPECT_EQ(listed().size(), 3u);

    // Another address: the market's own limit of four is what remains.
    const auto direct = [&](const char* name, const std::string& key, const std::string& address) {
        NewOffer offer{name, "com", name, "com", 3, "10", "iletisim", key};
        return market_->offer(offer, address).answer;
    };
    // Called directly because HTTP requests all come from loopback. It is this key's second offer,
    // this address's first and the market's fourth, so it just fits.
    EXPECT_EQ(direct("dort", other_key, "192.0.2.7"), "1");
    EXPECT_EQ(direct("bes", other_key, "192.0.2.8"), "hata") << "the fifth in the market in a day";

    // A day later there is room again.
    now_ += 24h + 1s;
    EXPECT_EQ(answer(offer_fields("bes", "com", other_key)), "1");
    EXPECT_EQ(listed().size(), 5u);
}

TEST_P(MarketTrustTest, TheRecheckWithdrawsAnOfferWhoseRecordLapsedPastTheGrace) {
    publish("kalici.com");
    publish("gecici.com");
    publish("donen.com", owner_key, true);
    for (const char* name : {"kalici", "gecici", "donen"})
        ASSERT_EQ(answer(offer_fields(name, "com")), "1") << name;

    // Two of three records vanish. The first round finds one proven and two missing, and withdraws
    // nothing yet.
    dns_->remove("_vade.gecici.com");
    dns_->remove("_vade.donen.com");
    auto tally = market_->recheck_proofs();
    EXPECT_EQ(tally.proven, 1u);
    EXPECT_EQ(tally.missing, 2u);
    EXPECT_EQ(listed().size(), 3u) << "within the grace period";

    // At 71 hours the missing record is one hour short of the limit, and the other one is back in
    // time to be proven again.
    now_ += 71h;
    publish("donen.com"); // back, in an unsigned zone now
    tally = market_->recheck_proofs();
    EXPECT_EQ(tally.withdrawn, 0u);
    EXPECT_EQ(listed().size(), 3u);

    // Exactly 72 hours after the loss the offer goes, so the limit itself already counts as past.
    now_ += 1h;
    dns_->fail("_vade.kalici.com"); // no answer is no proof of absence
    tally = market_->recheck_proofs();
    EXPECT_EQ(tally.withdrawn, 1u);
    EXPECT_EQ(tally.unknown, 1u);
    const auto rows = listed();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["domain"], "kalici");
    EXPECT_EQ(rows[1]["domain"], "donen");
    // This offer began in a signed zone with "2". The recheck found its record unsigned, so the
    // level goes down as well as up.
    EXPECT_EQ(rows[1]["dogrulama"], "1");

    // A round told to stop asks nothing more.
    const std::size_t asked = dns_->asked().size();
    // The callback asks to stop from the start, so nothing is proven and the resolver gets no
    // further query.
    EXPECT_EQ(market_->recheck_proofs([] { return true; }).proven, 0u);
    EXPECT_EQ(dns_->asked().size(), asked);

    // Gone again later: its grace starts anew, it was there in between.
    dns_->remove("_vade.donen.com");
    market_->recheck_proofs();
    // If the first loss still counted, the offer would be 143 hours without a record and
    // withdrawn. Counted from the second loss it is 71, so it stays.
    now_ += 71h;
    EXPECT_EQ(market_->recheck_proofs().withdrawn, 0u);
}

TEST_P(MarketTrustTest, OffersMadeBeforeProofAreMarkedAndWithdrawnThirtyDaysOn) {
    {
        // An older server: no proof asked.
        MarketService older(place_->open(), 200ms);
        // The service in this block is built without the trust settings, so the offer is stored
        // although no record was published for it.
        NewOffer offer{"eski", "com", "eski", "com", 3, "10", "iletisim", owner_key};
        ASSERT_EQ(older.offer(offer).answer, "1");
    }
    // Starts a fresh service on the same store, so the offer is read at startup and the test
    // needn't wait for the 200 ms recheck.
    start();
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(listed()[0]["dogrulama"], "0");
    // The first round is at day 0. The offer stays at day 29, far beyond the 72-hour grace of
    // proven offers, and goes at day 30 exactly.
    market_->recheck_proofs();
    now_ += 29 * 24h;
    EXPECT_EQ(market_->recheck_proofs().withdrawn, 0u);
    EXPECT_EQ(listed().size(), 1u);
    now_ += 24h;
    EXPECT_EQ(market_->recheck_proofs().withdrawn, 1u);
    EXPECT_TRUE(listed().empty());
}

// Both backends must agree, on the stored proof level and on the times that grace and quotas are
// counted from.
INSTANTIATE_TEST_SUITE_P(Backends, MarketTrustTest, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& test) { return backend_name(test.param); });

} // namespace
} // namespace vade::server::testing
