#pragma once

#include "offer_quota.h"
#include "txt_resolver.h"

#include <chrono>
#include <functional>
#include <memory>

namespace vade::server {

// What the market asks of an offer beyond its fields: proof of control in DNS, and how many a day.
struct MarketTrust {
    // None: offers are stored without asking DNS and listed as not proven ("--resolver off").
    std::shared_ptr<TxtResolver> resolver;
    OfferQuotaLimits quota{0, 0, 0};
    // How long a proven offer stays listed after its record has gone, before it is withdrawn.
    std::chrono::hours grace{72};
    // How long an offer made before proof was asked for stays listed, from the first re-check on.
    std::chrono::hours unproven_grace{24 * 30};
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };
};

} // namespace vade::server
