#include "upstream_client.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace vade::server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = boost::asio::ssl;
using namespace upstream;

struct Url {
    bool secure = false;
    std::string host, port, target;
};

std::optional<Url> parse_url(const std::string& url) {
    Url out;
    std::string_view rest = url;
    if (rest.starts_with("https://")) {
        out.secure = true;
        rest.remove_prefix(8);
    } else if (rest.starts_with("http://")) {
        rest.remove_prefix(7);
    } else {
        return std::nullopt;
    }
    const std::size_t path = rest.find('/');
    std::string_view authority = rest.substr(0, path);
    out.target = path == std::string_view::npos ? "/" : std::string(rest.substr(path));
    out.port = out.secure ? "443" : "80";
    if (authority.starts_with('[')) { // [2001:db8::1]:8443
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        out.host = std::string(authority.substr(1, close - 1));
        authority.remove_prefix(close + 1);
        if (authority.starts_with(':'))
            out.port = std::string(authority.substr(1));
    } else {
        const std::size_t colon = authority.rfind(':');
        out.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            out.port = std::string(authority.substr(colon + 1));
    }
    if (out.host.empty() || out.port.empty())
        return std::nullopt;
    return out;
}

UpstreamReply::Outcome outcome_of(const error_code& ec) {
    if (ec == beast::error::timeout)
        return UpstreamReply::Outcome::timed_out;
    if (ec == http::error::body_limit || ec == http::error::header_limit ||
        ec == http::error::buffer_overflow)
        return UpstreamReply::Outcome::too_large;
    return UpstreamReply::Outcome::unreachable;
}

// The request and the answer over a connected stream; a slow answer ends at the stream's deadline.
// `header_seen`: the registry has begun to answer. `keep`: the connection may serve the next query.
template <class Stream>
asio::awaitable<void> exchange(Stream& stream, const Url& url, const std::string& accept,
                               const UpstreamLimits& limits, UpstreamReply& reply, bool& header_seen,
                               bool& keep) {
    http::request<http::empty_body> request{http::verb::get, url.target, 11};
    request.set(http::field::host, url.host);
    request.set(http::field::accept, accept);
    request.set(http::field::user_agent, "vade-server");
    error_code ec;
    co_await http::async_write(stream, request, with_error(ec));
    if (ec)
        co_return void(reply.outcome = outcome_of(ec));
    beast::flat_buffer buffer(limits.max_header_bytes + 4096);
    http::response_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(limits.max_header_bytes));
    co_await http::async_read_header(stream, buffer, parser, with_error(ec));
    header_seen = buffer.size() > 0 || parser.is_header_done();
    if (ec)
        co_return void(reply.outcome = outcome_of(ec));
    // The parser's own body limit does not hold for answers: the size is checked here, before the
    // body is read and as it grows (a chunked or unframed body has no length up front).
    if (parser.content_length() && *parser.content_length() > limits.max_bytes)
        co_return void(reply.outcome = UpstreamReply::Outcome::too_large);
    bool ended_with_connection = false;
    while (!parser.is_done()) {
        co_await http::async_read_some(stream, buffer, parser, with_error(ec));
        if (parser.get().body().size() > limits.max_bytes)
            co_return void(reply.outcome = UpstreamReply::Outcome::too_large);
        // A body without a length ends with the connection: that is its end, not a failure.
        if (ec == http::error::end_of_stream && parser.is_done()) {
            ended_with_connection = true;
            break;
        }
        if (ec)
            co_return void(reply.outcome = outcome_of(ec));
    }
    reply.outcome = UpstreamReply::Outcome::ok;
    reply.status = static_cast<int>(parser.get().result_int());
    keep = parser.keep_alive() && !ended_with_connection && buffer.size() == 0;
    reply.body = std::move(parser.get().body());
}

} // namespace

asio::awaitable<UpstreamReply> UpstreamClient::get(std::string url_text, std::string accept,
                                                   UpstreamLimits limits) {
    const auto url = parse_url(url_text);
    if (!url)
        co_return UpstreamReply{};
    const auto deadline = deadline_of(limits);
    Watch watch(loop_.get_executor(), limits);
    if (watch.cancelled())
        co_return UpstreamReply{};
    const std::string key = (url->secure ? "https://" : "http://") + url->host + ":" + url->port;
    // A kept connection that the registry closed just as it was taken fails before any answer: the
    // query then goes once more, on a new connection (a GET may be sent twice).
    for (int attempt = 0; attempt < 2; ++attempt) {
        UpstreamReply reply;
        auto connection = attempt == 0 ? connections_->take(key) : nullptr;
        const bool reused = connection != nullptr;
        if (!connection) {
            connection = co_await connect(url->host, url->port, url->secure, limits, deadline, watch, reply);
            if (!connection)
                co_return reply;
        }
        bool header_seen = false, keep = false;
        connection->tcp().expires_at(deadline);
        watch.on_cancel([&connection] { connection->tcp().close(); });
        co_await std::visit(
            [&](auto& stream) { return exchange(stream, *url, accept, limits, reply, header_seen, keep); },
            connection->stream);
        watch.on_cancel(nullptr);
        if (watch.cancelled())
            co_return UpstreamReply{UpstreamReply::Outcome::timed_out, 0, {}};
        if (reused && !header_seen && reply.outcome == UpstreamReply::Outcome::unreachable &&
            Clock::now() < deadline)
            continue;
        if (keep) {
            connection->tcp().expires_never();
            connections_->put(key, std::move(connection));
        }
        co_return reply;
    }
    co_return UpstreamReply{};
}

} // namespace vade::server
