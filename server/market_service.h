#pragma once

#include "offer_store.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace vade::server {

// The market's commands over a store, with the rendered list kept ready: "liste_oku" is by far the
// most frequent request, and rendering a thousand offers per request would cost more than serving
// them. The rendered list is replaced when this process writes, and otherwise served for at most
// `recheck` before the store's change counter is read again, which catches the writes of other
// instances on the same database.
class MarketService {
public:
    MarketService(std::unique_ptr<OfferStore> store, std::chrono::milliseconds recheck);

    // "1" when stored, "0" when the name and extension are offered already. Throws StoreError.
    std::string offer(const NewOffer& offer);
    // "1" when removed, "0" when there is no such offer or the owner key does not match.
    std::string withdraw(const Withdrawal& withdrawal);
    // The answer to "liste_oku". Throws StoreError.
    std::shared_ptr<const std::string> list();

private:
    void forget_list();

    std::unique_ptr<OfferStore> store_;
    std::chrono::milliseconds recheck_;

    std::mutex cache_mutex_;
    std::shared_ptr<const std::string> rendered_;
    std::int64_t rendered_version_ = -1;
    std::chrono::steady_clock::time_point checked_{};
};

} // namespace vade::server
