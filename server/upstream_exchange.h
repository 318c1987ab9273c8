#pragma once

// What the registry clients share: every exchange runs on the upstream event loop, and its
// deadline or a cancel stops it wherever it is (resolving, connecting, or reading a trickle).
#include "upstream.h" // first: it brings <utility>, which asio's coroutines use without including it

#include <boost/asio.hpp>
#include <functional>
#include <memory>

namespace vade::server::upstream {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

inline auto with_error(error_code& ec) {
    return asio::redirect_error(asio::use_awaitable, ec);
}

// When the exchange must be over: its own time limit or the lookup's end, whichever comes first.
Clock::time_point deadline_of(const UpstreamLimits& limits);

// One exchange's hold on its cancel, for as long as it runs. A cancel comes from any thread; it is
// carried onto the loop, where it marks the exchange and stops the wait in progress.
class Watch {
public:
    Watch(asio::any_io_executor loop, const UpstreamLimits& limits);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool cancelled() const { return shared_->cancelled; }
    // What ends the wait in progress (closes its socket, cancels its timer); nothing between waits.
    void on_cancel(std::function<void()> interrupt) { shared_->interrupt = std::move(interrupt); }

private:
    struct Shared {
        bool cancelled = false;
        std::function<void()> interrupt;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::shared_ptr<UpstreamCancel> cancel_;
    std::uint64_t id_ = 0;
};

} // namespace vade::server::upstream
