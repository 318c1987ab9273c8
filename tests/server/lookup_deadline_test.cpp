#include "fake_registries.h"
#include "lookup_service.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vade::server::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string rdap_found = R"({"objectClassName":"domain","ldhName":"HIZLI.NET",
  "events":[{"eventAction":"registration","eventDate":"2001-01-01T00:00:00Z"},
            {"eventAction":"expiration","eventDate":"2031-01-01T00:00:00Z"}]})";

// ".com" at a registry that trickles an endless header, ".net" at one that answers.
class LookupDeadline : public ::testing::Test {
protected:
    // Without the registries' query budget, which one test sets itself.
    static LookupOptions unpaced() {
        LookupOptions options;
        options.registry.per_minute = 0;
        return options;
    }

    std::unique_ptr<LookupService> make(const LookupOptions& options) {
        const std::string bootstrap = R"({"services": [[["com"], [")" + slow_.base_url() +
                                      R"("]], [["net"], [")" + quick_.base_url() + R"("]]]})";
        return std::make_unique<LookupService>(options, *RdapBootstrap::parse(bootstrap),
                                               WhoisServerTable::parse("", ""));
    }

    static double seconds_since(Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    TricklingRegistry slow_;
    FakeRdap quick_;
};

// A trickle resets no per-read limit: the query's own limit or the lookup's budget, whichever is
// shorter, ends it, and the answer is "hata".
TEST_F(LookupDeadline, ATrickleEndsAtTheShorterOfTheQuerysLimitAndTheLookupsBudget) {
    struct Case {
        const char* what;
        std::chrono::milliseconds total, budget;
    };
    for (const Case c : {Case{"the query's limit", 300ms, 60s}, Case{"the lookup's budget", 60s, 300ms}}) {
        LookupOptions options = unpaced();
        options.limits.total = c.total;
        options.budget = c.budget;
        auto service = make(options);
        const auto start = Clock::now();
        EXPECT_EQ(service->lookup("ornek.com"), "hata") << c.what;
        EXPECT_LT(seconds_since(start), 5.0) << c.what << ": the trickle lasts a minute";
    }
}

// The app gives up after 10 s; a registry's "not registered" that comes after the budget would be
// read as one by nobody, and is "hata" so that the refresh asks again; nothing of it is cached.
TEST_F(LookupDeadline, ANotRegisteredThatComesTooLateIsAnErrorAndIsNotCached) {
    LookupOptions options = unpaced();
    options.budget = 300ms;
    auto service = make(options);
    quick_.set("/domain/gec.net", {404, "{}", 1s});
    EXPECT_EQ(service->lookup("gec.net"), "hata");
    quick_.set("/domain/gec.net", {404, "{}", 0ms});
    EXPECT_EQ(service->lookup("gec.net"), "0");
}

TEST_F(LookupDeadline, AStalledRegistryHoldsItsShareOfTheThreadsAndAStopEndsThemAtOnce) {
    LookupOptions options = unpaced();
    options.threads_per_registry = 2;
    options.limits.total = 60s;
    options.budget = 60s;
    auto service = make(options);
    quick_.set("/domain/hizli.net", {200, rdap_found, 0ms});

    std::vector<std::string> stalled(2);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < stalled.size(); ++i)
        threads.emplace_back([&, i] { stalled[i] = service->lookup("takili" + std::to_string(i) + ".com"); });
    for (int i = 0; i < 500 && slow_.connections() < 2; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(slow_.connections(), 2);

    // Past its share the stalled registry is not waited for; the other registry is asked as ever.
    const auto start = Clock::now();
    EXPECT_EQ(service->lookup("ucuncu.com"), "hata");
    EXPECT_NE(service->lookup("hizli.net").find("Registry Expiry Date: 2031-01-01"), std::string::npos);
    EXPECT_LT(seconds_since(start), 5.0);
    EXPECT_EQ(slow_.connections(), 2);

    const auto stopping = Clock::now();
    service->abort();
    for (auto& thread : threads)
        thread.join();
    EXPECT_LT(seconds_since(stopping), 5.0);
    EXPECT_EQ(stalled, (std::vector<std::string>{"hata", "hata"}));
    EXPECT_EQ(service->lookup("sonra.com"), "hata") << "nothing goes out after a stop";
}

TEST_F(LookupDeadline, AStopEndsAWaitForABusyRegistrysTurn) {
    LookupOptions options;
    options.registry.per_minute = 1;
    options.registry.burst = 1;
    options.registry.max_wait = 60s;
    options.budget = 60s;
    auto service = make(options);
    quick_.set("/domain/hizli.net", {404, "{}", 0ms});
    EXPECT_EQ(service->lookup("hizli.net"), "0"); // the burst's one token
    std::string waited;
    std::thread waiting([&] { waited = service->lookup("bekleyen.net"); });
    std::this_thread::sleep_for(100ms);
    const auto stopping = Clock::now();
    service->abort();
    waiting.join();
    EXPECT_LT(seconds_since(stopping), 5.0);
    EXPECT_EQ(waited, "hata");
}

} // namespace
} // namespace vade::server::testing
