#include "rate_limiter.h"

#include <algorithm>

namespace vade::server {
namespace {

// Above this many keys, buckets that have filled up again are dropped: they hold no information.
constexpr std::size_t prune_above = 10000;

} // namespace

RateLimiter::RateLimiter(double per_minute, double burst)
    : per_second_(per_minute / 60.0), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    if (per_second_ <= 0)
        return true;
    std::lock_guard lock(mutex_);
    if (buckets_.size() > prune_above)
        forget_full_buckets(now);
    auto [it, inserted] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!inserted) {
        const std::chrono::duration<double> elapsed = now - bucket.updated;
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(elapsed.count(), 0.0) * per_second_);
        bucket.updated = std::max(bucket.updated, now);
    }
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::forget_full_buckets(Clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const std::chrono::duration<double> elapsed = now - entry.second.updated;
        return entry.second.tokens + elapsed.count() * per_second_ >= burst_;
    });
}

} // namespace vade::server
