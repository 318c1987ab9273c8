#include "upstream_exchange.h"

namespace vade::server {

void UpstreamCancel::cancel() {
    // Under the lock: an exchange that has left may be gone. Each stop only posts to its loop.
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

Watch::Watch(asio::any_io_executor loop, const UpstreamLimits& limits) : cancel_(limits.cancel) {
    if (!cancel_)
        return;
    // The posted stop holds the shared part only: it may run after the exchange has ended.
    const bool entered = cancel_->enter(id_, [loop, shared = shared_] {
        asio::post(loop, [shared] {
            shared->cancelled = true;
            if (shared->interrupt)
                shared->interrupt();
        });
    });
    if (!entered) {
        shared_->cancelled = true;
        cancel_.reset();
    }
}

Watch::~Watch() {
    shared_->interrupt = nullptr; // on the loop, so no posted stop can be running it now
    if (cancel_)
        cancel_->leave(id_);
}

} // namespace upstream
} // namespace vade::server
