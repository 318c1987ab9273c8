/*
 * Checks that an offer the server has confirmed is still there after the process is killed without
 * warning. Four client threads insert offers and note each name that was answered with "1". The
 * main thread kills the server in the middle of this, starts a second one on the same store and
 * reads the list. It runs once for each storage backend and is skipped where that backend is
 * unavailable.
 */
#include "child_server.h"
#include "server_fixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

namespace vade::server::testing {
namespace {

class Durability : public ::testing::TestWithParam<Backend> {};

// Both servers get the same arguments and so the same store, which is how the second one can find
// what the first one wrote.
std::vector<std::string> server_arguments(const StorePlace& place) {
    return {
        "--data-dir", place.data_dir(), "--storage", place.storage_argument(), "--client-writes-per-minute",
        "0",          "--rdap-refresh", "off"};
}

TEST_P(Durability, EveryAnsweredOfferSurvivesAKillDuringInserts) {
    if (const auto reason = StorePlace::unavailable_reason(GetParam()); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    StorePlace place(GetParam());
    TempDir logs;
    // Shared by the writers under `mutex`; the main thread reads it only after they are joined.
    std::set<std::string> answered;
    {
        ChildServer server(server_arguments(place), logs.path() / "first.log");
        std::mutex mutex;
        std::atomic<int> stored{0};
        std::atomic<bool> killed{false};
        // Four writers, each bounded to 250 inserts; the server is killed once 40 have been stored,
        // so some requests are in flight at the moment of the kill.
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([&, w] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_read_timeout(10, 0);
                for (int i = 0; i < 250 && !killed; ++i) {
                    // Writer and counter make every name unique, for example "kayit2x17", so no
                    // insert can collide with another.
                    const std::string name = "kayit" + std::to_string(w) + "x" + std::to_string(i);
                    const auto result =
                        client.Post("/selvario.php",
                                    url_encode_form({{"komut", "domain_kaydet"},
                                                     {"domain", name},
                                                     {"uzanti", "com"},
                                                     {"kategori", "5"},
                                                     {"fiyat", "10"},
                                                     {"iletisim", "iletisim bilgisi"},
                                                     {"anahtar", "durability-owner-key-0001"}}),
                                    "application/x-www-form-urlencoded");
                    // No result means the connection broke, most likely by the kill. Such an offer
                    // may or may not have been stored, so nothing is noted for it.
                    if (!result)
                        break;
                    if (result->body == "1") {
                        std::lock_guard lock(mutex);
                        // Noted only after the answer has arrived, because the promise under test
                        // covers confirmed offers alone.
                        answered.insert(name);
                        ++stored;
                    }
                }
            });
        }
        // Waits at most about 15 seconds, 3000 rounds of 5 ms, so a server that stores nothing
        // cannot hang the test.
        for (int i = 0; i < 3000 && stored < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The kill comes before the flag: setting `killed` first would let the writers finish and
        // leave no request in flight. SIGKILL also gives the server no chance to flush anything.
        server.kill_hard();
        killed = true;
        for (auto& writer : writers)
            writer.join();
    }
    // Too few confirmed offers would make the check below nearly empty, so the test stops here.
    ASSERT_GE(answered.size(), 40u);

    ChildServer restarted(server_arguments(place), logs.path() / "second.log");
    httplib::Client client("127.0.0.1", restarted.port());
    const auto result = client.Post("/selvario.php", "komut=liste_oku", "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    ASSERT_NE(result->body, "0");
    std::set<std::string> listed;
    for (const auto& row : nlohmann::json::parse(result->body))
        listed.insert(row["domain"]);
    // Checked in one direction only. The list may hold more names than were noted, namely offers
    // stored just before the kill whose answer never arrived.
    for (const auto& name : answered)
        EXPECT_TRUE(listed.count(name)) << name << " was lost";
    restarted.stop();
}

// The backend's name becomes part of the test name, so a failure shows which store lost data.
INSTANTIATE_TEST_SUITE_P(Backends, Durability, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& test) { return backend_name(test.param); });

} // namespace
} // namespace vade::server::testing
