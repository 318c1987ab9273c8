#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vade::server {

// How many offers the market takes in a day: per owner key, per client address and in all. 0 for
// no limit. With proof of control a flood needs domains the sender really holds; these bound what
// one holder, one address or everybody together can add in a day all the same.
struct OfferQuotaLimits {
    std::size_t per_key = 20;
    std::size_t per_address = 50;
    std::size_t market = 2000;
};

// The offers stored in the last 24 hours, counted in this process (each instance behind a load
// balancer counts its own). Only stored offers count: refused ones cost nobody else a place.
class OfferQuota {
public:
    using Clock = std::chrono::system_clock;

    explicit OfferQuota(OfferQuotaLimits limits) : limits_(limits) {}

    // True when one more offer of this key (a hash of it, never the key) and address fits.
    bool allows(const std::string& key_id, const std::string& address, Clock::time_point now);
    void count(const std::string& key_id, const std::string& address, Clock::time_point now);

private:
    using Times = std::deque<Clock::time_point>;
    void forget_before(Clock::time_point since);
    static std::size_t used(const std::unordered_map<std::string, Times>& by, const std::string& who);

    OfferQuotaLimits limits_;
    std::mutex mutex_;
    Times market_;
    std::unordered_map<std::string, Times> by_key_, by_address_;
};

} // namespace vade::server
