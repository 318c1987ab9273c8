#include "upstream_exchange.h"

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

// Made once: loading the system's certificates for every query would cost more than the query.
ssl::context& tls_context() {
    static ssl::context context = [] {
        ssl::context made(ssl::context::tls_client);
        made.set_default_verify_paths();
        made.set_verify_mode(ssl::verify_peer);
        return made;
    }();
    return context;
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
template <class Stream>
asio::awaitable<void> get(Stream& stream, const Url& url, const std::string& accept,
                          const UpstreamLimits& limits, UpstreamReply& reply) {
    http::request<http::empty_body> request{http::verb::get, url.target, 11};
    request.set(http::field::host, url.host);
    request.set(http::field::accept, accept);
    request.set(http::field::user_agent, "vade-server");
    request.set(http::field::connection, "close");
    error_code ec;
    co_await http::async_write(stream, request, with_error(ec));
    if (ec)
        co_return void(reply.outcome = outcome_of(ec));
    beast::flat_buffer buffer(limits.max_header_bytes + 4096);
    http::response_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(limits.max_header_bytes));
    co_await http::async_read_header(stream, buffer, parser, with_error(ec));
    if (ec)
        co_return void(reply.outcome = outcome_of(ec));
    // The parser's own body limit does not hold for answers: the size is checked here, before the
    // body is read and as it grows (a chunked or unframed body has no length up front).
    if (parser.content_length() && *parser.content_length() > limits.max_bytes)
        co_return void(reply.outcome = UpstreamReply::Outcome::too_large);
    while (!parser.is_done()) {
        co_await http::async_read_some(stream, buffer, parser, with_error(ec));
        if (parser.get().body().size() > limits.max_bytes)
            co_return void(reply.outcome = UpstreamReply::Outcome::too_large);
        // A body without a length ends with the connection: that is its end, not a failure.
        if (ec == http::error::end_of_stream && parser.is_done())
            break;
        if (ec)
            co_return void(reply.outcome = outcome_of(ec));
    }
    reply.outcome = UpstreamReply::Outcome::ok;
    reply.status = static_cast<int>(parser.get().result_int());
    reply.body = std::move(parser.get().body());
}

asio::awaitable<void> exchange(const Url& url, const std::string& accept, const UpstreamLimits& limits,
                               UpstreamReply& reply) {
    const auto deadline = deadline_of(limits);
    error_code ec;
    const auto addresses = co_await resolve(url.host, url.port, ec);
    if (ec)
        co_return;
    beast::tcp_stream tcp(co_await asio::this_coro::executor);
    tcp.expires_at(std::min(deadline, Clock::now() + limits.connect));
    co_await tcp.async_connect(addresses, with_error(ec));
    if (ec)
        co_return void(reply.outcome = outcome_of(ec));
    tcp.expires_at(deadline); // from here on, one deadline for everything
    if (!url.secure)
        co_return co_await get(tcp, url, accept, limits, reply);

    beast::ssl_stream<beast::tcp_stream> tls(std::move(tcp), tls_context());
    // The server name, for hosts that serve several certificates (the macro for it casts old-style).
    if (SSL_ctrl(tls.native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                 const_cast<char*>(url.host.c_str())) != 1)
        co_return;
    tls.set_verify_callback(ssl::host_name_verification(url.host));
    co_await tls.async_handshake(ssl::stream_base::client, with_error(ec));
    if (ec)
        co_return void(reply.outcome = outcome_of(ec));
    co_await get(tls, url, accept, limits, reply);
}

} // namespace

UpstreamReply http_get(const std::string& url, const std::string& accept, const UpstreamLimits& limits) {
    const auto parsed = parse_url(url);
    if (!parsed)
        return {};
    return upstream::run(limits,
                         [&](UpstreamReply& reply) { return exchange(*parsed, accept, limits, reply); });
}

} // namespace vade::server
