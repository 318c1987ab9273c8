#include "upstream_exchange.h"

namespace vade::server {

void UpstreamCancel::cancel() {
    // Under the lock: an exchange that has left may be gone. Each stop only wakes its loop.
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    for (auto& [id, stop] : running_)
        stop();
}

bool UpstreamCancel::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool UpstreamCancel::enter(std::uint64_t& id, std::function<void()> stop) {
    std::lock_guard lock(mutex_);
    if (cancelled_)
        return false;
    id = next_++;
    running_.emplace(id, std::move(stop));
    return true;
}

void UpstreamCancel::leave(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    running_.erase(id);
}

namespace upstream {

Clock::time_point deadline_of(const UpstreamLimits& limits) {
    return std::min(Clock::now() + limits.total, limits.deadline);
}

asio::awaitable<asio::ip::tcp::resolver::results_type> resolve(const std::string& host,
                                                               const std::string& port, error_code& ec) {
    asio::ip::tcp::resolver resolver(co_await asio::this_coro::executor);
    co_return co_await resolver.async_resolve(host, port, with_error(ec));
}

UpstreamReply run(const UpstreamLimits& limits,
                  const std::function<asio::awaitable<void>(UpstreamReply& reply)>& exchange) {
    UpstreamReply reply;
    asio::io_context io(1);
    std::uint64_t id = 0;
    // stop() may come from any thread, and after run_until() has returned.
    if (limits.cancel && !limits.cancel->enter(id, [&io] { io.stop(); }))
        return reply;
    bool done = false;
    asio::co_spawn(io, exchange(reply), [&done](std::exception_ptr) { done = true; });
    io.run_until(deadline_of(limits));
    if (limits.cancel)
        limits.cancel->leave(id);
    if (!done)
        return {UpstreamReply::Outcome::timed_out, 0, {}};
    return reply;
}

} // namespace upstream
} // namespace vade::server
