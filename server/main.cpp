/*
 * Starts the server from its command line and runs it until a signal or an error ends it. The
 * signal mask and the descriptor limit are settled first, then the market, the lookup service, the
 * bootstrap refresher and the HTTP server are built in that order. Later objects hold references
 * to earlier ones, so the order of the declarations is also what lets them be torn down in reverse
 * without a dangling reference. The exit code is 2 for a bad command line and 1 for a failure
 * after it.
 */
#include "bootstrap_refresh.h"
#include "command_line.h"
#include "descriptor_budget.h"
#include "http_server.h"
#include "lookup_service.h"
#include "postgres_offer_store.h"
#include "shipped_data.h"
#include "sqlite_offer_store.h"
#include "unbound_resolver.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <thread>

using namespace vade::server;

namespace {

// Any storage value other than "sqlite" is handed to the PostgreSQL store as it stands.
std::unique_ptr<OfferStore> make_store(const CommandLine& options) {
    if (options.storage != "sqlite")
        return std::make_unique<PostgresOfferStore>(options.storage);
    return std::make_unique<SqliteOfferStore>(options.data_dir);
}

// A file given on the command line replaces the shipped server list, but the shipped list of new
// gTLDs is used either way. A file that cannot be opened stops the start instead of falling back
// to the shipped list.
WhoisServerTable load_whois_servers(const CommandLine& options) {
    if (options.whois_servers.empty()) {
        return WhoisServerTable::parse(shipped_whois_servers, shipped_new_gtlds);
    }
    std::ifstream in(options.whois_servers);
    if (!in)
        throw std::runtime_error("cannot read " + options.whois_servers);
    std::ostringstream text;
    text << in.rdbuf();
    return WhoisServerTable::parse(text.str(), shipped_new_gtlds);
}

MarketTrust make_trust(const CommandLine& options) {
    MarketTrust trust;
    // With "off" the resolver stays null, and the market then accepts offers without a DNS proof.
    if (options.resolver != "off") {
        ResolverOptions resolver;
        resolver.resolver = options.resolver;
        resolver.trust_anchor_files = options.trust_anchors;
        trust.resolver = std::make_shared<UnboundResolver>(resolver);
    }
    trust.quota = {options.offers_per_key_per_day, options.offers_per_address_per_day,
                   options.market_growth_per_day};
    trust.grace = options.proof_grace;
    return trust;
}

} // namespace

int main(int argc, char** argv) {
    const auto parsed = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    // No options means there is just a message to print: an error goes to stderr with exit code 2,
    // other text to stdout with 0.
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.failed ? stderr : stdout);
        return parsed.failed ? 2 : 0;
    }
    const CommandLine& options = *parsed.options;

    // SIGINT and SIGTERM are taken by one thread that stops the server; block them everywhere else.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // New threads inherit the mask, so this has to come before the market starts its renderer; a
    // thread made earlier could still be ended by the signal.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // Writing to a connection the peer has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // Each connection is a descriptor: take what the system allows, and keep what the database, the
    // registries and the event loops need.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. If that fails, the
    // old limit stays and is what gets read back below.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // hardware_concurrency may return 0 when the count is not known, hence the floor of one
    // thread.
    const std::size_t io_threads =
        options.io_threads == 0 ? std::max(1u, std::thread::hardware_concurrency()) : options.io_threads;
    // Zero stands for a limit that is infinite or could not be read.
    const std::uint64_t descriptors =
        getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY ? files.rlim_cur : 0;
    const std::size_t max_connections =
        connection_cap(options.max_connections, descriptors,
                       reserved_descriptors(io_threads, options.threads, HttpServerOptions{}.write_threads));

    RequestLog log(stderr);
    try {
        MarketService market(
            make_store(options), options.list_recheck, [&log](std::string_view what) { log.error(what); },
            make_trust(options));
        // Declared after the market so that it is destroyed first, as its callback uses the
        // market.
        std::unique_ptr<PeriodicRecheck> proofs;
        if (options.resolver != "off") {
            proofs = std::make_unique<PeriodicRecheck>(options.proof_recheck,
                                                       [&market, &log](const auto& stopping) {
                                                           // A failed recheck is logged here, so the exception
                                                           // does not leave the callback.
                                                           try {
                                                               market.recheck_proofs(stopping);
                                                           } catch (const std::exception& error) {
                                                               log.error(error.what());
                                                           }
                                                       });
        }

        LookupOptions lookup_options;
        lookup_options.limits.connect = options.connect_timeout;
        lookup_options.limits.total = options.upstream_timeout;
        // The limits are copied into both the lookup service and the refresher, and the copies
        // share this one object: when the service's abort cancels it, the refresher's exchange
        // ends as well.
        lookup_options.limits.cancel = std::make_shared<UpstreamCancel>(); // the refresh's too
        lookup_options.budget = options.lookup_budget;
        // One registry may hold a quarter of the thread count: 64 threads give 16, while 3 would
        // give 0 and are raised to 1, because 0 would mean no limit.
        lookup_options.threads_per_registry = std::max<std::size_t>(options.threads / 4, 1);
        lookup_options.whois_port = options.whois_port;
        lookup_options.registry.per_minute = options.registry_queries_per_minute;
        lookup_options.registry.max_wait = options.registry_wait;
        lookup_options.found_ttl = options.found_cache;
        // The same path goes to the loader and to the refresher, so both work on one cached copy.
        const std::filesystem::path bootstrap_cache =
            std::filesystem::path(options.data_dir) / "rdap-dns.json";
        LookupService lookups(lookup_options, load_bootstrap(options.rdap_bootstrap, bootstrap_cache),
                              load_whois_servers(options));
        std::unique_ptr<BootstrapRefresher> refresher;
        if (options.rdap_refresh_url != "off") {
            refresher = std::make_unique<BootstrapRefresher>(options.rdap_refresh_url, bootstrap_cache,
                                                             lookups, lookup_options.limits, log);
            refresher->start();
        }

        HttpServerOptions http;
        http.threads = options.threads;
        http.io_threads = io_threads;
        http.max_connections = max_connections;
        http.max_connections_per_address = options.max_connections_per_address;
        http.client_lookups_per_minute = options.client_lookups_per_minute;
        http.client_writes_per_minute = options.client_writes_per_minute;
        http.client_address_header = options.client_address_header;
        http.trusted_proxy_hops = options.trusted_proxy_hops;
        HttpServer server(
            http, market,
            [&lookups](const std::string& domain, const std::string& client, auto done) {
                lookups.start_lookup(domain, client, std::move(done));
            },
            log);
        // Without this, a stop would leave lookups waiting on registries until their own time ran
        // out.
        server.on_stop_abort_lookups([&lookups] { lookups.abort(); });
        const int port = server.bind(options.host, options.port);
        // A negative port means that binding failed; the port printed later is the one bind
        // returned, not the one asked for.
        if (port < 0) {
            std::fprintf(stderr, "vade-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
            return 1;
        }
        std::thread stopper([&] {
            int signal = 0;
            // sigwait takes a pending signal without a handler, so stop runs as ordinary code on
            // this thread and is not bound by the limits on signal handlers.
            sigwait(&stop_signals, &signal);
            server.stop();
        });
        stopper.detach();
        std::fprintf(stderr, "vade-server listening on %s:%d\n", options.host.c_str(), port);
        // Blocks while the server runs; its result decides the exit code.
        return server.serve() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vade-server: %s\n", error.what());
        return 1;
    }
}
