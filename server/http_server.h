#pragma once

#include "market_service.h"
#include "rate_limiter.h"
#include "request_log.h"

#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vade::server {

struct HttpServerOptions {
    std::size_t max_body_bytes = 8 * 1024;
    std::size_t threads = 64; // one per open keep-alive connection being served
    // Per client address. The app's list add sends one lookup every 0.3 s.
    double client_lookups_per_minute = 600;
    double client_lookup_burst = 120;
    double client_writes_per_minute = 30;
    double client_write_burst = 20;
    // Behind a proxy: the header that carries the client's address (its last entry is used).
    std::string client_address_header;
};

// Answers the domain lookup: WHOIS-form text, or a text without "Registry Expiry Date".
using LookupFunction = std::function<std::string(const std::string& domain)>;

// POST "/selvario.php" with a URL-encoded form; every other request answers "hata".
class HttpServer {
public:
    HttpServer(HttpServerOptions options, MarketService& market, LookupFunction lookup, RequestLog& log);
    ~HttpServer();

    // Binds; port 0 picks a free one. Returns the bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false when the socket failed.
    bool serve();
    // Safe to call before serve() has started: stop() waits for the accept loop to be up.
    void stop();

private:
    struct Answer {
        std::string text;
        std::shared_ptr<const std::string> shared; // the cached market list, sent without a copy
        std::string_view result;                   // what the log line says
    };

    void handle(const httplib::Request& request, httplib::Response& response);
    Answer dispatch(const std::string& command, const Form& form, const std::string& client);
    std::string client_address(const httplib::Request& request) const;

    HttpServerOptions options_;
    MarketService& market_;
    LookupFunction lookup_;
    RequestLog& log_;
    RateLimiter lookup_limiter_;
    RateLimiter write_limiter_;
    std::unique_ptr<httplib::Server> server_;
};

} // namespace vade::server
