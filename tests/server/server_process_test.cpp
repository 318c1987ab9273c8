#include "child_server.h"
#include "raw_client.h"
#include "server_fixture.h"

#include <gtest/gtest.h>
#include <list>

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

} // namespace
} // namespace vade::server::testing
