// What the relay adds to a registry's own time: an uncached lookup through the whole server
// (keep-alive from the client) against the same query sent straight to the loopback registry,
// one of each in turn so that both see the same machine. Reported as medians and the median of
// the paired differences. Arg 1: registry connections kept open and reused; arg 0: a new
// connection for every query.
#include "one_name_registry.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace vade::server;
using namespace vade::server::bench;

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

template <class Send> double micros_of(Send&& send, bool& failed) {
    const auto started = std::chrono::steady_clock::now();
    const auto result = send();
    failed = failed || !result || result->body.find("2028-09-14") == std::string::npos;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
}

void UncachedLookupAgainstDirectQuery(benchmark::State& state) {
    OneNameRegistry registry;
    LookupOptions options;
    options.found_ttl = std::chrono::seconds(0); // every lookup goes to the registry
    options.registry.per_minute = 0;
    if (state.range(0) == 0)
        options.upstream.connections.per_registry = 0;
    LookupService service(options, *RdapBootstrap::parse(registry.bootstrap()),
                          WhoisServerTable::parse("", ""));
    InProcessServer server(service);

    httplib::Client direct("127.0.0.1", registry.port());
    httplib::Client relayed("127.0.0.1", server.port());
    for (auto* client : {&direct, &relayed}) {
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
    }
    const std::string body = "komut=domainkontrol&domain=ornekalan.com";
    auto ask_direct = [&] { return direct.Get("/domain/ornekalan.com"); };
    auto ask_relayed = [&] {
        return relayed.Post("/selvario.php", body, "application/x-www-form-urlencoded");
    };
    bool failed = false;
    micros_of(ask_direct, failed); // the first of each opens its connections
    micros_of(ask_relayed, failed);

    std::vector<double> straight, through, added;
    for (auto _ : state) {
        straight.push_back(micros_of(ask_direct, failed));
        through.push_back(micros_of(ask_relayed, failed));
        added.push_back(through.back() - straight.back());
    }
    if (failed)
        state.SkipWithError("a query went unanswered");
    state.counters["direct_p50_us"] = median(straight);
    state.counters["relay_p50_us"] = median(through);
    state.counters["added_p50_us"] = median(added);
}
BENCHMARK(UncachedLookupAgainstDirectQuery)->Arg(1)->Arg(0)->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
