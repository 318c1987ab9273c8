/*
 * Runs the event loop that the registry queries share and opens their connections. connect() goes
 * from port text to addresses, to a TCP stream and, for a secure one, through the TLS handshake;
 * it returns null with the reason in `failure` when a step does not succeed. One thread runs the
 * loop, so the coroutines on it share the resolver and the kept connections without locks. That
 * thread starts after everything it uses is built, and is joined before any of it is taken down.
 */
#include "upstream_client.h"

#include <charconv>
#include <future>

namespace vade::server {

namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
using namespace upstream;

// The work guard keeps run() from returning while no query is in progress.
UpstreamClient::UpstreamClient(UpstreamClientOptions options)
    : tls_(ssl::context::tls_client), work_(loop_.get_executor()) {
    // Made once: loading the system's certificates for every query would cost more than the query.
    tls_.set_default_verify_paths();
    if (!options.trust_file.empty())
        tls_.load_verify_file(options.trust_file);
    tls_.set_verify_mode(ssl::verify_peer);
    resolver_ = std::make_unique<HostResolver>(loop_.get_executor(), options.name_server);
    connections_ = std::make_unique<RegistryConnections>(loop_.get_executor(), options.connections);
    thread_ = std::thread([this] { loop_.run(); });
}

UpstreamClient::~UpstreamClient() {
    work_.reset();
    loop_.stop();
    thread_.join();
    // The loop has stopped: nothing runs on it now. Frames still waiting are dropped with it.
    connections_.reset();
    resolver_.reset();
}

asio::awaitable<std::unique_ptr<RegistryConnection>>
UpstreamClient::connect(const std::string& host, const std::string& port_text, bool secure,
                        const UpstreamLimits& limits, Clock::time_point deadline, Watch& watch,
                        UpstreamReply& failure) {
    failure.outcome = UpstreamReply::Outcome::unreachable;
    std::uint16_t port = 0;
    const auto parsed = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    // The whole text must be a port: "443x" leaves a rest, "70000" overflows 16 bits, and "0" is
    // refused by itself.
    if (parsed.ec != std::errc() || parsed.ptr != port_text.data() + port_text.size() || port == 0)
        co_return nullptr;
    bool timed_out = false;
    const auto endpoints = co_await resolver_->resolve(host, port, deadline, watch, timed_out);
    if (timed_out)
        failure.outcome = UpstreamReply::Outcome::timed_out;

    // Each address in turn, each with the connect limit, within the whole deadline.
    std::optional<beast::tcp_stream> tcp;
    for (const auto& endpoint : endpoints) {
        if (watch.cancelled() || Clock::now() >= deadline)
            break;
        beast::tcp_stream attempt(loop_.get_executor());
        // With the default limits and instant resolving, three silent addresses are given up at 3,
        // 6 and 8 seconds: the last is cut by the total.
        attempt.expires_at(std::min(deadline, Clock::now() + limits.connect));
        watch.on_cancel([&attempt] { attempt.close(); });
        error_code ec;
        co_await attempt.async_connect(endpoint, with_error(ec));
        // The hook refers to this pass's `attempt`, so it must be gone before the stream is moved
        // out or destroyed.
        watch.on_cancel(nullptr);
        // A cancel may arrive just as the connect succeeds, so the flag is checked as well as the
        // error.
        if (!ec && !watch.cancelled()) {
            tcp.emplace(std::move(attempt));
            break;
        }
        // A later address overwrites this, so the caller sees how the last attempt failed.
        failure.outcome = ec == beast::error::timeout ? UpstreamReply::Outcome::timed_out
                                                      : UpstreamReply::Outcome::unreachable;
    }
    // A cancel has no outcome of its own and is reported as a timeout.
    if (watch.cancelled())
        failure.outcome = UpstreamReply::Outcome::timed_out;
    if (!tcp || watch.cancelled())
        co_return nullptr;
    if (!secure) {
        // Index 0 of the variant is the plain stream, index 1 the TLS one.
        co_return std::make_unique<RegistryConnection>(RegistryConnection{
            decltype(RegistryConnection::stream)(std::in_place_index<0>, std::move(*tcp)), {}});
    }

    auto connection = std::make_unique<RegistryConnection>(RegistryConnection{
        decltype(RegistryConnection::stream)(std::in_place_index<1>, std::move(*tcp), tls_), {}});
    auto& tls = std::get<1>(connection->stream);
    error_code ec;
    // The server name, for hosts that serve several certificates (the macro for it casts
    // old-style); an address is no server name and is not sent as one.
    asio::ip::make_address(host, ec);
    if (ec && SSL_ctrl(tls.native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                       const_cast<char*>(host.c_str())) != 1)
        co_return nullptr;
    // verify_peer alone accepts any certificate with a trusted chain; this also ties it to the
    // host asked for.
    tls.set_verify_callback(ssl::host_name_verification(host));
    // Replaces the expiry left from the connect attempt: the handshake may use all the time that
    // remains.
    connection->tcp().expires_at(deadline);
    watch.on_cancel([&connection] { connection->tcp().close(); });
    co_await tls.async_handshake(ssl::stream_base::client, with_error(ec));
    watch.on_cancel(nullptr);
    if (watch.cancelled() || ec == beast::error::timeout) {
        failure.outcome = UpstreamReply::Outcome::timed_out;
        co_return nullptr;
    }
    if (ec) {
        failure.outcome = UpstreamReply::Outcome::unreachable;
        co_return nullptr;
    }
    co_return connection;
}

// Blocks until get() has finished, so a call on the loop's own thread would wait forever.
UpstreamReply UpstreamClient::get_now(const std::string& url, const std::string& accept,
                                      const UpstreamLimits& limits) {
    std::promise<UpstreamReply> answer;
    auto done = answer.get_future();
    asio::co_spawn(loop_, get(url, accept, limits),
                   [&answer](std::exception_ptr failed, UpstreamReply reply) {
                       // `answer` can be captured by reference because this function stays in
                       // done.get() until it is set. An exception becomes a default reply, which
                       // reads as unreachable.
                       answer.set_value(failed ? UpstreamReply{} : std::move(reply));
                   });
    return done.get();
}

} // namespace vade::server
