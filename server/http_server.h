#pragma once

#include "market_service.h"
#include "rate_limiter.h"
#include "request_log.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace vade::server {

struct HttpServerOptions {
    std::size_t max_body_bytes = 8 * 1024;   // whatever the framing, chunked included
    std::size_t max_header_bytes = 8 * 1024; // the request line and every field together
    std::size_t max_header_fields = 64;      // the app sends five
    std::size_t threads = 64;                // lookups in progress at once (they hold no thread)
    std::size_t write_threads = 8;           // market writes worked on at once, apart from the lookups
    std::size_t io_threads = 0;              // 0: one per processor
    // When every slot is taken, the connection that has been without a request in progress the
    // longest makes room; only when all serve a request does a new one get a 503.
    std::size_t max_connections = 16384;
    std::size_t max_connections_per_address = 1024; // an IPv6 /64 is one address; 0: no cap
    std::size_t max_queued_requests = 4096;         // lookups waiting for a thread; writes apart
    int listen_backlog = 4096;
    // Whole-phase deadlines: a client that sends one byte a second still runs out of time.
    std::chrono::milliseconds header_timeout{10000};
    std::chrono::milliseconds header_timeout_under_pressure{2000}; // over half the slots taken
    std::chrono::milliseconds body_timeout{10000};
    std::chrono::milliseconds write_timeout{10000};
    std::chrono::milliseconds idle_timeout{5000}; // between keep-alive requests
    // A lookup that waited this long for a thread answers "hata" without asking: with the lookup's
    // own budget on top, its answer must still come within the app's 10 s.
    std::chrono::milliseconds lookup_queue_limit{1000};
    // At a stop, what is in flight gets this long to finish before the lookups are cut short.
    std::chrono::milliseconds stop_grace{1000};
    // Per client address. The app's list add sends one lookup every 0.3 s.
    double client_lookups_per_minute = 600;
    double client_lookup_burst = 120;
    double client_writes_per_minute = 30;
    double client_write_burst = 20;
    // Behind a proxy: the header that carries the client's address. Each trusted proxy appends the
    // address it saw, so the client's own is the `trusted_proxy_hops`-th entry from the right of all
    // its lines; whatever the client wrote itself lies further left and is never used.
    std::string client_address_header;
    std::size_t trusted_proxy_hops = 1;
};

// Starts the domain lookup for `client` and returns; `done` gets the answer once, from any thread:
// WHOIS-form text, or a text without "Registry Expiry Date".
using LookupFunction = std::function<void(const std::string& domain, const std::string& client,
                                          std::function<void(std::string answer)> done)>;

// POST "/selvario.php" with a URL-encoded form; every other request answers "hata".
// A few I/O threads serve every connection; writes, which wait on the database, run on a pool of
// their own so that they never hold up the others, and lookups wait on the registries without
// holding a thread.
class HttpServer {
public:
    HttpServer(HttpServerOptions options, MarketService& market, LookupFunction lookup, RequestLog& log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds; port 0 picks a free one. Returns the bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false when the socket failed.
    bool serve();
    // Refuses new connections, lets the requests in flight finish (lookups are cut short by
    // `abort_lookups` after the grace time) and then makes serve() return. Safe to call before
    // serve() has started, and from any thread.
    void stop();
    // Called at a stop when lookups are still in flight after the grace time.
    void on_stop_abort_lookups(std::function<void()> abort_lookups);

    // Connections open now, lookups waiting for their turn (for tests and the load suite).
    std::size_t open_connections() const;
    std::size_t queued_lookups() const;

    struct Answer {
        std::string text;
        std::shared_ptr<const std::string> shared; // the cached market list, sent without a copy
        std::string_view result;                   // what the log line says
    };
    // False when the client is over its rate for this command; checked before it is queued.
    bool within_rate(const std::string& command, const std::string& client);
    // The protocol apart from the transport and the rates: the answer to one form, logged.
    Answer handle(const std::string& command, const Form& form, const std::string& client,
                  std::chrono::steady_clock::time_point started);
    // The same for a lookup, whose answer comes later to `done`, from any thread.
    void lookup(const Form& form, const std::string& client, std::chrono::steady_clock::time_point started,
                std::function<void(Answer)> done);
    void log_request(std::string_view command, std::string_view result,
                     std::chrono::steady_clock::time_point started);
    // `header_value`: every line of the client address header, joined with commas.
    std::string client_address(const std::string& header_value, const std::string& peer) const;

    struct State; // the transport's, in the .cpp

private:
    Answer dispatch(const std::string& command, const Form& form, const std::string& client);

    HttpServerOptions options_;
    MarketService& market_;
    LookupFunction lookup_;
    RequestLog& log_;
    RateLimiter lookup_limiter_;
    RateLimiter write_limiter_;
    std::function<void()> abort_lookups_;
    std::unique_ptr<State> state_;
};

} // namespace vade::server
