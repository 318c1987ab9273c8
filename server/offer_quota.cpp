/*
 * Keeps a sliding 24-hour window of offer times for the whole market, each key and each address.
 * allows() drops what has aged out, then compares the three counts with their limits. It records
 * nothing, so count() has to follow once an offer is stored.
 */
#include "offer_quota.h"

#include <iterator>

namespace vade::server {
namespace {

constexpr std::chrono::hours day{24};

// With a limit of 20, 19 used still fits and 20 does not; 0 switches the limit off.
bool fits(std::size_t used, std::size_t limit) {
    return limit == 0 || used < limit;
}

void drop_before(std::deque<OfferQuota::Clock::time_point>& times, OfferQuota::Clock::time_point since) {
    while (!times.empty() && times.front() <= since)
        times.pop_front();
}

} // namespace

std::size_t OfferQuota::used(const std::unordered_map<std::string, Times>& by, const std::string& who) {
    const auto found = by.find(who);
    return found == by.end() ? 0 : found->second.size();
}

void OfferQuota::forget_before(Clock::time_point since) {
    drop_before(market_, since);
    for (auto* by : {&by_key_, &by_address_}) {
        for (auto it = by->begin(); it != by->end();) {
            drop_before(it->second, since);
            // Erasing emptied entries keeps the maps from growing with every key and address ever
            // counted.
            it = it->second.empty() ? by->erase(it) : std::next(it);
        }
    }
}

bool OfferQuota::allows(const std::string& key_id, const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    forget_before(now - day);
    return fits(market_.size(), limits_.market) && fits(used(by_key_, key_id), limits_.per_key) &&
           fits(used(by_address_, address), limits_.per_address);
}

void OfferQuota::count(const std::string& key_id, const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    market_.push_back(now);
    by_key_[key_id].push_back(now);
    by_address_[address].push_back(now);
}

} // namespace vade::server
