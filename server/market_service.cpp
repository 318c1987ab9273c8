#include "market_service.h"

namespace vade::server {

MarketService::MarketService(std::unique_ptr<OfferStore> store, std::chrono::milliseconds recheck)
    : store_(std::move(store)), recheck_(recheck) {}

std::string MarketService::offer(const NewOffer& offer) {
    const bool stored = store_->insert(offer, hash_owner_key(offer.anahtar));
    if (stored)
        forget_list();
    return std::string(stored ? answer_ok : answer_refused);
}

std::string MarketService::withdraw(const Withdrawal& withdrawal) {
    const auto owner = store_->find_owner(withdrawal.domain_key, withdrawal.uzanti_key);
    if (!owner || !owner_key_matches(withdrawal.anahtar, owner->key)) {
        return std::string(answer_refused);
    }
    const bool removed = store_->remove(owner->id, owner->key);
    if (removed)
        forget_list();
    return std::string(removed ? answer_ok : answer_refused);
}

std::shared_ptr<const std::string> MarketService::list() {
    // Everything under one lock: a write that finishes while the list is being rendered then waits
    // for it and marks the result stale, so a client never misses its own write.
    std::lock_guard lock(cache_mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (rendered_ && now - checked_ < recheck_)
        return rendered_;
    // The counter is read before the rows: a write in between makes the next check render again.
    const std::int64_t version = store_->change_counter();
    if (!rendered_ || version != rendered_version_) {
        rendered_ = std::make_shared<const std::string>(render_offer_list(store_->list()));
        rendered_version_ = version;
    }
    checked_ = now;
    return rendered_;
}

void MarketService::forget_list() {
    std::lock_guard lock(cache_mutex_);
    checked_ = {};
}

} // namespace vade::server
