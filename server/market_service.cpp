#include "market_service.h"

namespace vade::server {
namespace {

// How long a writer waits for the list that shows its write before it answers anyway.
constexpr std::chrono::seconds render_wait{5};
// After a failed render, the database is not asked again sooner than this.
constexpr std::chrono::milliseconds retry_after{200};
constexpr std::chrono::milliseconds watched_recheck{10000};

} // namespace

MarketService::MarketService(std::unique_ptr<OfferStore> store, std::chrono::milliseconds recheck,
                             ErrorLog log_error)
    : store_(std::move(store)), recheck_(recheck), log_error_(std::move(log_error)) {
    rendered_version_ = store_->change_counter();
    rendered_.store(std::make_shared<const std::string>(render_offer_list(store_->list())));
    // Told of other instances' writes, the counter is polled only as a safety net.
    if (store_->watch_changes([this] { notify_changed(); }))
        recheck_ = std::max(recheck_, watched_recheck);
    renderer_ = std::thread([this] { render_loop(); });
}

MarketService::~MarketService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_renderer_.notify_all();
    rendered_changed_.notify_all();
    renderer_.join();
    store_.reset(); // before the members that a watcher of the store may still call
}

std::string MarketService::offer(const NewOffer& offer) {
    const bool stored = store_->insert(offer, hash_owner_key(offer.anahtar));
    if (stored)
        render_after_write();
    return std::string(stored ? answer_ok : answer_refused);
}

std::string MarketService::withdraw(const Withdrawal& withdrawal) {
    const auto owner = store_->find_owner(withdrawal.domain_key, withdrawal.uzanti_key);
    if (!owner || !owner_key_matches(withdrawal.anahtar, owner->key)) {
        return std::string(answer_refused);
    }
    const bool removed = store_->remove(owner->id, owner->key);
    if (removed)
        render_after_write();
    return std::string(removed ? answer_ok : answer_refused);
}

std::shared_ptr<const std::string> MarketService::list() const {
    return rendered_.load();
}

void MarketService::notify_changed() {
    {
        std::lock_guard lock(mutex_);
        changed_elsewhere_ = true;
    }
    wake_renderer_.notify_one();
}

void MarketService::render_after_write() {
    // Writes that come while a render runs share the next one.
    std::unique_lock lock(mutex_);
    const std::uint64_t mine = ++wanted_;
    wake_renderer_.notify_one();
    rendered_changed_.wait_for(lock, render_wait, [&] { return finished_ >= mine || stopping_; });
}

void MarketService::render_loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_renderer_.wait_for(lock, recheck_,
                                [&] { return stopping_ || wanted_ > finished_ || changed_elsewhere_; });
        if (stopping_)
            break;
        const std::uint64_t target = wanted_;
        const bool forced = target > finished_ || changed_elsewhere_;
        changed_elsewhere_ = false;
        lock.unlock();
        const bool ok = render(forced);
        lock.lock();
        if (ok) {
            finished_ = std::max(finished_, target);
            rendered_changed_.notify_all();
        } else {
            wake_renderer_.wait_for(lock, retry_after, [&] { return stopping_; });
        }
    }
}

bool MarketService::render(bool forced) {
    try {
        // The counter is read before the rows: a write in between makes the next check render again.
        const std::int64_t version = store_->change_counter();
        if (version == rendered_version_ && !forced)
            return true;
        rendered_.store(std::make_shared<const std::string>(render_offer_list(store_->list())));
        generation_.fetch_add(1, std::memory_order_release);
        rendered_version_ = version;
        return true;
    } catch (const std::exception& error) {
        if (log_error_)
            log_error_(error.what());
        return false;
    }
}

} // namespace vade::server
