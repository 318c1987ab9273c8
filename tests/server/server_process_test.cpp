#include "child_server.h"
#include "fake_registries.h"
#include "raw_client.h"
#include "server_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <list>
#include <thread>

namespace vade::server::testing {
namespace {

using namespace std::chrono_literals;

const std::string list_request = "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: "
                                 "15\r\nConnection: close\r\n\r\nkomut=liste_oku";

// With few descriptors the connections stop short of the limit, so that the server never runs out
// of them: idle connections over the cap give their slots to newcomers, and the others are told
// "busy" instead of being left waiting.
TEST(ServerProcess, WithFewDescriptorsConnectionsStayInsideTheLimitAndNewcomersAreServed) {
    StorePlace place(Backend::sqlite);
    TempDir logs;
    ChildServer server({"--data-dir", place.data_dir(), "--rdap-refresh", "off", "--io-threads", "2",
                        "--threads", "8", "--max-connections-per-address", "0"},
                       logs.path() / "server.log", 200);
    std::list<RawConnection> idle;
    for (int i = 0; i < 300; ++i)
        idle.emplace_back(server.port());
    for (int i = 0; i < 20; ++i) {
        RawConnection honest(server.port());
        ASSERT_TRUE(honest.send(list_request));
        const std::string answer = honest.read_until_closed(5s);
        EXPECT_EQ(status_of(answer), 200) << "try " << i << ": " << answer.substr(0, 60);
        EXPECT_EQ(body_of(answer), "0") << "try " << i;
    }
    EXPECT_TRUE(server.stop_within(5s));
}

// SIGTERM while lookups hang on a registry that trickles: what is in flight is answered ("hata"
// for the cut lookups) and the process ends, long before the registry's time limit.
TEST(ServerProcess, SigtermEndsTheProcessPromptlyWhileLookupsHangOnARegistry) {
    TricklingRegistry registry;
    StorePlace place(Backend::sqlite);
    TempDir dir;
    const auto bootstrap = dir.path() / "bootstrap.json";
    std::ofstream(bootstrap) << R"({"services": [[["com"], [")" << registry.base_url() << R"("]]]})";
    const auto whois = dir.path() / "whois.txt";
    std::ofstream(whois) << "";
    ChildServer server({"--data-dir", place.data_dir(), "--rdap-refresh", "off", "--rdap-bootstrap",
                        bootstrap.string(), "--whois-servers", whois.string(), "--upstream-timeout-ms",
                        "60000", "--lookup-budget-ms", "60000", "--client-lookups-per-minute", "0"},
                       dir.path() / "server.log");
    std::list<RawConnection> lookups;
    for (int i = 0; i < 8; ++i) {
        lookups.emplace_back(server.port());
        const std::string body = "komut=domainkontrol&domain=takili" + std::to_string(i) + ".com";
        lookups.back().send("POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    for (int i = 0; i < 500 && registry.connections() < 8; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(registry.connections(), 8);

    EXPECT_TRUE(server.stop_within(5s)) << "the registry would hold the lookups for a minute";
    for (auto& lookup : lookups)
        EXPECT_EQ(body_of(lookup.read_response(1s)), "hata");
}

} // namespace
} // namespace vade::server::testing
