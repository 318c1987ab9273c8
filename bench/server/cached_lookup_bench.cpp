// A lookup whose answer is cached: in the service alone, and over loopback HTTP through the whole
// server (keep-alive connection), with the 99th percentile of the single round trips.
#include "one_name_registry.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace vade::server;
using namespace vade::server::bench;

// The lookup ahead of the loop asks for the name the loop then repeats, so the registry's answer
// is fetched before timing starts. If its text lacks the expiry date, the row stops with an error
// instead of timing a failing lookup.
void CachedLookupInService(benchmark::State& state) {
    OneNameRegistry registry;
    LookupOptions options;
    LookupService service(options, *RdapBootstrap::parse(registry.bootstrap()),
                          WhoisServerTable::parse("", ""));
    if (service.lookup("ornekalan.com").find("Registry Expiry Date") == std::string::npos) {
        state.SkipWithError("the cache was not filled");
        return;
    }
    // The name differs from the first lookup's by a leading space and two capitals, so whatever
    // the service does to match the two spellings is inside the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize(service.lookup(" OrnekAlan.com"));
}
BENCHMARK(CachedLookupInService);

void CachedLookupOverHttp(benchmark::State& state) {
    OneNameRegistry registry;
    LookupOptions options;
    LookupService service(options, *RdapBootstrap::parse(registry.bootstrap()),
                          WhoisServerTable::parse("", ""));
    InProcessServer server(service);
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    // Without this, Nagle's algorithm could hold back a small segment until an earlier one is
    // acknowledged, and that wait would show up as server time.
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
            // The clock is read before push_back runs, so growing the vector is not part of the
            // sample.
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
                    .count());
            if (!result)
                state.SkipWithError("no answer");
        }
        std::sort(micros.begin(), micros.end());
        if (!micros.empty()) {
            state.counters["p50_us"] = micros[micros.size() / 2];
            // With the 20000 iterations set below, p50 is the sorted sample at index 10000 and p99
            // the one at index 19800.
            state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        }
    }
}
BENCHMARK(CachedLookupOverHttp)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
