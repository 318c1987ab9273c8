// A lookup whose answer is cached: in the service alone, and over loopback HTTP through the whole
// server (keep-alive connection), with the 99th percentile of the single round trips.
#include "http_server.h"
#include "lookup_service.h"
#include "sqlite_offer_store.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <httplib.h>
#include <thread>

namespace {

using namespace vade::server;

const char* rdap_answer = R"({"objectClassName":"domain","ldhName":"ORNEKALAN.COM",
  "entities":[{"objectClassName":"entity","roles":["registrar"],
    "publicIds":[{"type":"IANA Registrar ID","identifier":"1068"}],
    "vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Example Registrar, Inc."]]]}],
  "events":[{"eventAction":"registration","eventDate":"1997-09-15T04:00:00Z"},
            {"eventAction":"expiration","eventDate":"2028-09-14T04:00:00Z"}]})";

// A registry on loopback that answers one name, so that the first lookup fills the cache.
class OneNameRegistry {
public:
    OneNameRegistry() {
        server_.Get("/domain/ornekalan.com", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(rdap_answer, "application/rdap+json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~OneNameRegistry() {
        while (!server_.is_running())
            std::this_thread::yield();
        server_.stop();
        thread_.join();
    }
    std::string bootstrap() const {
        return R"({"services":[[["com"],["http://127.0.0.1:)" + std::to_string(port_) + R"(/"]]]})";
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

void CachedLookupInService(benchmark::State& state) {
    OneNameRegistry registry;
    LookupOptions options;
    LookupService service(options, *RdapBootstrap::parse(registry.bootstrap()),
                          WhoisServerTable::parse("", ""));
    if (service.lookup("ornekalan.com").find("Registry Expiry Date") == std::string::npos) {
        state.SkipWithError("the cache was not filled");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(service.lookup(" OrnekAlan.com"));
}
BENCHMARK(CachedLookupInService);

void CachedLookupOverHttp(benchmark::State& state) {
    OneNameRegistry registry;
    LookupOptions options;
    LookupService service(options, *RdapBootstrap::parse(registry.bootstrap()),
                          WhoisServerTable::parse("", ""));
    const auto data = std::filesystem::temp_directory_path() / "vade-server-bench";
    MarketService market(std::make_unique<SqliteOfferStore>(data), std::chrono::milliseconds(200));
    RequestLog log(nullptr);
    HttpServerOptions http;
    http.client_lookups_per_minute = 0;
    HttpServer server(
        http, market,
        [&](const std::string& d, const std::string& c, auto done) {
            service.start_lookup(d, c, std::move(done));
        },
        log);
    const int port = server.bind("127.0.0.1", 0);
    std::thread serving([&] { server.serve(); });

    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string body = "komut=domainkontrol&domain=ornekalan.com";
    const auto first = client.Post("/selvario.php", body, "application/x-www-form-urlencoded");
    if (!first || first->body.find("Registry Expiry Date") == std::string::npos) {
        state.SkipWithError("the cache was not filled");
    } else {
        std::vector<double> micros;
        for (auto _ : state) {
            const auto started = std::chrono::steady_clock::now();
            const auto result = client.Post("/selvario.php", body, "application/x-www-form-urlencoded");
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
                    .count());
            if (!result)
                state.SkipWithError("no answer");
        }
        std::sort(micros.begin(), micros.end());
        if (!micros.empty()) {
            state.counters["p50_us"] = micros[micros.size() / 2];
            state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        }
    }
    server.stop();
    serving.join();
    std::filesystem::remove_all(data);
}
BENCHMARK(CachedLookupOverHttp)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
