#pragma once

#include "host_resolver.h"
#include "registry_connections.h"

#include <boost/asio/ssl.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vade::server {

struct UpstreamClientOptions {
    RegistryConnectionsOptions connections;
    std::string trust_file;  // certificates trusted besides the system's (a test's own authority)
    std::string name_server; // "ADDRESS[@PORT]" asked instead of the system's resolvers
};

// Every query to the registries and to IANA runs on one event loop of its own: a query that waits
// (on a name server, a connect, a trickling answer) holds a timer and a socket, never a thread, and
// the loop serves every other query meanwhile. RDAP connections are kept open and reused.
class UpstreamClient {
public:
    explicit UpstreamClient(UpstreamClientOptions options = {});
    ~UpstreamClient();
    UpstreamClient(const UpstreamClient&) = delete;
    UpstreamClient& operator=(const UpstreamClient&) = delete;

    boost::asio::any_io_executor executor() { return loop_.get_executor(); }

    // On the loop. GET an http:// or https:// URL (certificates checked), no redirects followed.
    boost::asio::awaitable<UpstreamReply> get(std::string url, std::string accept, UpstreamLimits limits);
    // On the loop. Sends "name\r\n" to a WHOIS server and reads its answer to the end.
    boost::asio::awaitable<UpstreamReply> whois(std::string host, int port, std::string name,
                                                UpstreamLimits limits);

    // From a thread off the loop: the same GET, waited for.
    UpstreamReply get_now(const std::string& url, const std::string& accept, const UpstreamLimits& limits);

    // Connections kept open now (on the loop's thread, or for tests while nothing runs).
    std::size_t idle_connections() const { return connections_->size(); }

private:
    boost::asio::awaitable<std::unique_ptr<RegistryConnection>>
    connect(const std::string& host, const std::string& port, bool secure, const UpstreamLimits& limits,
            upstream::Clock::time_point deadline, upstream::Watch& watch, UpstreamReply& failure);

    boost::asio::ssl::context tls_;
    boost::asio::io_context loop_{1};
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
    std::unique_ptr<HostResolver> resolver_;
    std::unique_ptr<RegistryConnections> connections_;
    std::thread thread_;
};

} // namespace vade::server
