#pragma once

#include "market_trust.h"
#include "offer_store.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace vade::server {

struct RecheckTally {
    std::size_t proven = 0;    // the record is there
    std::size_t missing = 0;   // gone, within the grace period
    std::size_t withdrawn = 0; // gone past it, or never proven past theirs
    std::size_t unknown = 0;   // DNS did not answer: nothing changes
};

// Asks DNS again about every listed offer. An offer whose record has gone is withdrawn, as with
// reason 1 (given up), once it has been missing for `trust.grace`; one that comes back in time is
// kept. An offer made before proof was asked for is withdrawn `trust.unproven_grace` after the first
// re-check saw it. A failed query changes nothing: trouble with DNS is no proof of absence.
// `stopping`, asked before each offer, ends the round early (the server is stopping).
RecheckTally recheck_proofs_of(OfferStore& store, TxtResolver& resolver, const MarketTrust& trust,
                               std::chrono::system_clock::time_point now,
                               const std::function<bool()>& stopping = nullptr);

// Runs `recheck` every `period` on a thread of its own until destroyed; a round in progress is told
// to stop by the predicate it is given, so that the destructor waits for one query at most.
class PeriodicRecheck {
public:
    using Stopping = std::function<bool()>;
    PeriodicRecheck(std::chrono::milliseconds period, std::function<void(const Stopping&)> recheck);
    ~PeriodicRecheck();
    PeriodicRecheck(const PeriodicRecheck&) = delete;
    PeriodicRecheck& operator=(const PeriodicRecheck&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace vade::server
