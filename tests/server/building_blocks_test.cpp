/*
 * Checks small parts of the server directly, with no process, socket or store: form decoding, the
 * rendered offer list and its patches, owner key hashes and the rate limiter. Each test builds its
 * own input. Most results are compared with literals, while a patched list is compared with a full
 * render of the changed offers, so the renderer serves as the reference for the patcher. The burst
 * test of the limiter passes its own time points and therefore never sleeps.
 */
#include "list_patch.h"
#include "owner_key.h"
#include "protocol.h"
#include "rate_limiter.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

namespace vade::server {
namespace {

TEST(Form, DecodesFieldsAndKeepsTheFirstOfTwins) {
    // The body packs one edge case into each field: "1+500%2C00" turns into "1 500,00", a bare "x"
    // is present with an empty value, and the malformed escapes in "bad" stay as they were sent.
    const Form form = Form::parse("komut=domain_kaydet&domain=%C3%B6rnek&fiyat=1+500%2C00&x&"
                                  "komut=liste_oku&bad=%zz%4");
    ASSERT_NE(form.get("komut"), nullptr);
    EXPECT_EQ(*form.get("komut"), "domain_kaydet");
    EXPECT_EQ(*form.get("domain"), "örnek");
    EXPECT_EQ(*form.get("fiyat"), "1 500,00");
    EXPECT_EQ(*form.get("x"), "");
    EXPECT_EQ(*form.get("bad"), "%zz%4");
    EXPECT_EQ(form.get("neden"), nullptr);
}

TEST(OfferList, RendersStringsWhereTheAppExpectsThem) {
    const std::vector<Offer> offers = {{12, "alan", "com", 4, "100", "\"tırnak\" \\ ", 1, proof_signed}};
    // The keys come out in alphabetical order and only the id is a bare number; category, status
    // and proof are quoted strings.
    EXPECT_EQ(
        render_offer_list(offers),
        R"([{"dogrulama":"2","domain":"alan","fiyat":"100","id":12,"iletisim":"\"tırnak\" \\ ","kategori":"4","neden":"1","uzanti":"com"}])");
    EXPECT_EQ(render_offer_list({}), "0");
}

// A writer's patch of the rendered list gives what rendering the changed list gives, also for
// contacts that hold what a row's boundaries are made of.
TEST(OfferList, APatchedListIsTheListRenderedAgain) {
    // Prices and contacts imitate the text around a row on purpose. A patcher that looked for a
    // bare "id":9 or a closing brace could cut inside offer 7's price or offer 3's contact.
    const std::vector<Offer> offers = {
        {3, "alan", "com", 4, "100", R"(kopya: {"dogrulama":"2","id":7,} ")", 0, proof_signed},
        {7, "ikinci", "com.tr", 5, "\"id\":9,", "x", 0, proof_unsigned},
        {9, "son", "net", 6, "1", "},{\"dogrulama\":", 1, proof_none},
    };
    const auto without = [&](std::int32_t id) {
        std::vector<Offer> rest;
        for (const auto& o : offers)
            if (o.id != id)
                rest.push_back(o);
        return rest;
    };
    const std::string all = render_offer_list(offers);
    for (const auto& o : offers)
        EXPECT_EQ(without_offer(all, o.id).value_or("<none>"), render_offer_list(without(o.id))) << o.id;
    EXPECT_EQ(without_offer(render_offer_list({offers[0]}), 3).value_or("<none>"), "0") << "the only row";
    EXPECT_EQ(without_offer(all, 4).value_or("<none>"), all) << "no such row";
    // "0" is the valid empty list and comes back unchanged, whereas a text that is no list at all
    // gives no value.
    EXPECT_EQ(without_offer("0", 3).value_or("<none>"), "0");
    EXPECT_FALSE(without_offer("hata", 3));

    // A new offer goes in its place by id: last, first, between, or nowhere when it is listed.
    for (const Offer& added : {Offer{12, "yeni", "org", 2, "5", "z", 0, proof_signed},
                               Offer{1, "ilk", "com", 2, "5", "z", 0, proof_none},
                               Offer{5, "arada", "net", 2, "5", "},{", 0, proof_unsigned}}) {
        std::vector<Offer> more = offers;
        more.push_back(added);
        // The expected list must be in id order before rendering: 12 lands after 9, 1 before 3,
        // and 5 between 3 and 7.
        std::sort(more.begin(), more.end(), [](const Offer& a, const Offer& b) { return a.id < b.id; });
        EXPECT_EQ(with_offer_added(all, added).value_or("<none>"), render_offer_list(more)) << added.id;
    }
    EXPECT_EQ(with_offer_added("0", offers[1]).value_or("<none>"), render_offer_list({offers[1]}));
    EXPECT_EQ(with_offer_added(all, offers[1]).value_or("<none>"), all) << "listed already";
    EXPECT_FALSE(with_offer_added("hata", offers[0]));
}

TEST(OwnerKey, MatchesOnlyTheSameKeyAndSaltsEachHash) {
    const OwnerKeyHash first = hash_owner_key("the-owners-secret-key");
    const OwnerKeyHash second = hash_owner_key("the-owners-secret-key");
    // Equal keys must still differ in salt and hash, yet each stored pair has to accept the key on
    // its own.
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.hash, second.hash);
    EXPECT_EQ(first.hash.size(), 64u);
    EXPECT_EQ(first.hash.find("secret"), std::string::npos);
    EXPECT_TRUE(owner_key_matches("the-owners-secret-key", first));
    EXPECT_TRUE(owner_key_matches("the-owners-secret-key", second));
    EXPECT_FALSE(owner_key_matches("the-owners-secret-kez", first));
    EXPECT_FALSE(owner_key_matches("", first));
}

TEST(RateLimiter, AllowsTheBurstThenRefillsAtTheRate) {
    using namespace std::chrono_literals;
    RateLimiter limiter(60, 3); // one a second
    // A fixed start time lets the test move the clock by hand.
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.allow("a", t0)) << i;
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("b", t0)) << "another key has its own bucket";
    // At one request a second, 500 ms earn only half a request. The full second at the next step
    // earns one, which that call spends, so a repeat at the same instant is refused.
    EXPECT_FALSE(limiter.allow("a", t0 + 500ms));
    EXPECT_TRUE(limiter.allow("a", t0 + 1s));
    EXPECT_FALSE(limiter.allow("a", t0 + 1s));
    // An hour would earn 3600 requests at this rate, but the bucket holds no more than its burst
    // of 3, so the fourth call fails.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.allow("a", t0 + 1h)) << "refilled to the burst";
    EXPECT_FALSE(limiter.allow("a", t0 + 1h));
}

TEST(RateLimiter, ZeroRateMeansNoLimit) {
    RateLimiter limiter(0, 1);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(limiter.allow("a"));
}

} // namespace
} // namespace vade::server
