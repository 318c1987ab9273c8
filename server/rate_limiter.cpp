/*
 * Limits requests per key with token buckets that are refilled by elapsed time when used, so no
 * timer runs. One mutex guards the whole map.
 */
#include "rate_limiter.h"

#include <algorithm>

namespace vade::server {
namespace {

// Above this many keys, buckets that have filled up again are dropped: they hold no information.
constexpr std::size_t prune_above = 10000;

} // namespace

void TokenBucket::refill(Clock::time_point now, double per_second, double burst) {
    const std::chrono::duration<double> elapsed = now - updated;
    // At 0.5 tokens a second, 4 seconds add 2, capped at burst. A `now` older than `updated` adds
    // nothing and doesn't move the clock back, so no interval counts twice.
    tokens = std::min(burst, tokens + std::max(elapsed.count(), 0.0) * per_second);
    updated = std::max(updated, now);
}

TokenBucket::Clock::time_point TokenBucket::next_token(double per_second) const {
    if (tokens >= 1.0)
        return updated;
    // With 0.25 tokens at 0.5 a second, the wait is 0.75 / 0.5 = 1.5 seconds. The rate must be
    // above zero.
    return updated + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>((1.0 - tokens) / per_second));
}

RateLimiter::RateLimiter(double per_minute, double burst)
    : per_second_(per_minute / 60.0), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    if (per_second_ <= 0)
        return true;
    std::lock_guard lock(mutex_);
    if (buckets_.size() > prune_above)
        forget_full_buckets(now);
    auto [it, inserted] = buckets_.try_emplace(key, TokenBucket{burst_, now});
    TokenBucket& bucket = it->second;
    if (!inserted)
        bucket.refill(now, per_second_, burst_);
    // A refused request takes no token, so retrying doesn't prolong the wait.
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
