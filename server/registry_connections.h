#pragma once

#include "upstream_exchange.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

namespace vade::server {

// A connection to a registry's RDAP service, plain or TLS.
struct RegistryConnection {
    std::variant<boost::beast::tcp_stream, boost::beast::ssl_stream<boost::beast::tcp_stream>> stream;
    upstream::Clock::time_point idle_since;

    boost::beast::tcp_stream& tcp() {
        return std::visit(
            [](auto& s) -> boost::beast::tcp_stream& { return boost::beast::get_lowest_layer(s); }, stream);
    }
};

struct RegistryConnectionsOptions {
    std::size_t per_registry = 8; // kept open between queries, apart from those in use
    std::size_t total = 16;       // over every registry: each is a descriptor
    std::chrono::milliseconds idle_timeout{20000};
};

// Connections kept open between queries, so that a lookup does not pay a connect (and a TLS
// handshake) every time. Bounded per registry and in all, the newest reused first, closed after
// the idle time or when the registry has closed its end. Used on the upstream loop's thread only.
class RegistryConnections {
public:
    RegistryConnections(boost::asio::any_io_executor loop, RegistryConnectionsOptions options);

    // An open connection to `key` (scheme, host and port), or none.
    std::unique_ptr<RegistryConnection> take(const std::string& key);
    void put(const std::string& key, std::unique_ptr<RegistryConnection> connection);
    void clear();
    std::size_t size() const { return total_; }

private:
    void close_idle();

    RegistryConnectionsOptions options_;
    boost::asio::steady_timer sweep_;
    bool sweeping_ = false;
    std::unordered_map<std::string, std::deque<std::unique_ptr<RegistryConnection>>> idle_; // oldest first
    std::size_t total_ = 0;
};

} // namespace vade::server
