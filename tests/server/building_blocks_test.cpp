#include "owner_key.h"
#include "protocol.h"
#include "rate_limiter.h"

#include <chrono>
#include <gtest/gtest.h>

namespace vade::server {
namespace {

TEST(Form, DecodesFieldsAndKeepsTheFirstOfTwins) {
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
    EXPECT_EQ(
        render_offer_list(offers),
        R"([{"dogrulama":"2","domain":"alan","fiyat":"100","id":12,"iletisim":"\"tırnak\" \\ ","kategori":"4","neden":"1","uzanti":"com"}])");
    EXPECT_EQ(render_offer_list({}), "0");
}

TEST(OwnerKey, MatchesOnlyTheSameKeyAndSaltsEachHash) {
    const OwnerKeyHash first = hash_owner_key("the-owners-secret-key");
    const OwnerKeyHash second = hash_owner_key("the-owners-secret-key");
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
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.allow("a", t0)) << i;
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("b", t0)) << "another key has its own bucket";
    EXPECT_FALSE(limiter.allow("a", t0 + 500ms));
    EXPECT_TRUE(limiter.allow("a", t0 + 1s));
    EXPECT_FALSE(limiter.allow("a", t0 + 1s));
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
