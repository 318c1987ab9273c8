#pragma once

// What the registry clients share: each exchange runs on an event loop of its own, which its
// deadline or a cancel stops wherever it is (resolving, connecting, or reading a trickle).
#include "upstream.h" // first: it brings <utility>, which asio's coroutines use without including it

#include <boost/asio.hpp>
#include <optional>

namespace vade::server::upstream {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

inline auto with_error(error_code& ec) {
    return asio::redirect_error(asio::use_awaitable, ec);
}

// When the exchange must be over: its own time limit or the lookup's end, whichever comes first.
Clock::time_point deadline_of(const UpstreamLimits& limits);

// The addresses of `host`, or an error; an address in `host` is taken as it is.
asio::awaitable<asio::ip::tcp::resolver::results_type> resolve(const std::string& host,
                                                               const std::string& port, error_code& ec);

// Runs `exchange` to its end, to the deadline or to a cancel; the reply says "timed out" in the
// last two cases unless the exchange set an outcome of its own first.
UpstreamReply run(const UpstreamLimits& limits,
                  const std::function<asio::awaitable<void>(UpstreamReply& reply)>& exchange);

} // namespace vade::server::upstream
