#include "upstream_exchange.h"

namespace vade::server {
namespace {

using namespace upstream;
using tcp = asio::ip::tcp;

// Tries the server's addresses in turn, each with the connect limit, within the whole deadline.
asio::awaitable<void> exchange(const std::string& host, int port, const std::string& name,
                               const UpstreamLimits& limits, UpstreamReply& reply) {
    const auto deadline = deadline_of(limits);
    error_code ec;
    const auto addresses = co_await resolve(host, std::to_string(port), ec);
    if (ec)
        co_return;
    tcp::socket socket(co_await asio::this_coro::executor);
    asio::steady_timer connect_timer(socket.get_executor());
    for (const auto& address : addresses) {
        connect_timer.expires_at(std::min(deadline, Clock::now() + limits.connect));
        connect_timer.async_wait([&socket](error_code timer_error) {
            if (!timer_error)
                socket.close();
        });
        socket.close(ec);
        co_await socket.async_connect(address.endpoint(), with_error(ec));
        connect_timer.cancel();
        if (!ec)
            break;
        reply.outcome = ec == asio::error::operation_aborted ? UpstreamReply::Outcome::timed_out
                                                             : UpstreamReply::Outcome::unreachable;
    }
    if (ec)
        co_return;

    const std::string query = name + "\r\n";
    co_await asio::async_write(socket, asio::buffer(query), with_error(ec));
    if (ec)
        co_return void(reply.outcome = UpstreamReply::Outcome::unreachable);
    std::string body;
    char buffer[4096];
    while (true) {
        const std::size_t n = co_await socket.async_read_some(asio::buffer(buffer), with_error(ec));
        if (body.size() + n > limits.max_bytes)
            co_return void(reply.outcome = UpstreamReply::Outcome::too_large);
        body.append(buffer, n);
        if (ec == asio::error::eof)
            break;
        if (ec)
            co_return void(reply.outcome = UpstreamReply::Outcome::unreachable);
    }
    reply.outcome = UpstreamReply::Outcome::ok;
    reply.body = std::move(body);
}

} // namespace

UpstreamReply whois_query(const std::string& host, int port, const std::string& name,
                          const UpstreamLimits& limits) {
    return upstream::run(limits,
                         [&](UpstreamReply& reply) { return exchange(host, port, name, limits, reply); });
}

} // namespace vade::server
