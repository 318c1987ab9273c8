/*
 * Sends one name over plain TCP and collects bytes until the server closes the connection, which
 * is the only mark of a complete answer.
 */
#include "upstream_client.h"

namespace vade::server {

using namespace upstream;

// WHOIS answers once per connection and closes it: nothing here is kept for the next query.
asio::awaitable<UpstreamReply> UpstreamClient::whois(std::string host, int port, std::string name,
                                                     UpstreamLimits limits) {
    const auto deadline = deadline_of(limits);
    Watch watch(loop_.get_executor(), limits);
    if (watch.cancelled())
        co_return UpstreamReply{};
    UpstreamReply reply;
    const auto connection =
        co_await connect(host, std::to_string(port), false, limits, deadline, watch, reply);
    if (!connection)
        co_return reply;
    auto& tcp = connection->tcp();
    tcp.expires_at(deadline);
    watch.on_cancel([&tcp] { tcp.close(); });

    // Kept in a local because asio::buffer only refers to it and the write may suspend.
    const std::string query = name + "\r\n";
    error_code ec;
    co_await asio::async_write(tcp, asio::buffer(query), with_error(ec));
    std::string body;
    char buffer[4096];
    // A failed write skips the reading and falls through to the outcome checks below.
    while (!ec) {
        const std::size_t n = co_await tcp.async_read_some(asio::buffer(buffer), with_error(ec));
        // Checked before appending, so the body never grows past max_bytes; an answer of exactly
        // that size still passes.
        if (body.size() + n > limits.max_bytes)
            co_return UpstreamReply{UpstreamReply::Outcome::too_large, 0, {}};
        body.append(buffer, n);
    }
    watch.on_cancel(nullptr);
    if (watch.cancelled() || ec == boost::beast::error::timeout)
        co_return UpstreamReply{UpstreamReply::Outcome::timed_out, 0, {}};
    // Any other error, such as a reset, discards the partial text.
    if (ec != asio::error::eof)
        co_return UpstreamReply{};
    co_return UpstreamReply{UpstreamReply::Outcome::ok, 0, std::move(body)};
}

} // namespace vade::server
