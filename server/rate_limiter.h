#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vade::server {

// `per_second` tokens a second, up to `burst` held.
struct TokenBucket {
    using Clock = std::chrono::steady_clock;

    double tokens;
    Clock::time_point updated;

    void refill(Clock::time_point now, double per_second, double burst);
    // When the next whole token will be there.
    Clock::time_point next_token(double per_second) const;
};

// Token buckets by key (a client address, a registry host): `per_minute` requests a minute on
// average, up to `burst` at once. A rate of 0 lets everything through.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double per_minute, double burst);

    bool allow(const std::string& key, Clock::time_point now = Clock::now());

private:
    void forget_full_buckets(Clock::time_point now);

    double per_second_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, TokenBucket> buckets_;
};

} // namespace vade::server
