#include "market_service.h"

#include "list_patch.h"
#include "proof_of_control.h"

#include <openssl/evp.h>

namespace vade::server {
namespace {

// How long a writer waits for the list that shows its write before it answers anyway.
constexpr std::chrono::seconds render_wait{5};
// After a failed render, the database is not asked again sooner than this.
constexpr std::chrono::milliseconds retry_after{200};
constexpr std::chrono::milliseconds watched_recheck{10000};

// A key's quota is counted under its hash, kept in memory only.
std::string key_id(std::string_view key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

MarketService::Outcome refusal(OfferRefusal why) {
    return {std::string(answer_refused), refusal_result(why)};
}

// What DNS said, as a refusal; none when the record proves the holder, or DNS did not answer.
std::optional<OfferRefusal> refusal_of(Proof proof) {
    switch (proof) {
    case Proof::missing:
        return OfferRefusal::no_record;
    case Proof::other_owner:
        return OfferRefusal::other_owner;
    case Proof::bogus:
        return OfferRefusal::bogus;
    default:
        return std::nullopt;
    }
}

} // namespace

MarketService::MarketService(std::unique_ptr<OfferStore> store, std::chrono::milliseconds recheck,
                             ErrorLog log_error, MarketTrust trust)
    : store_(std::move(store)), recheck_(recheck), log_error_(std::move(log_error)), trust_(std::move(trust)),
      quota_(trust_.quota) {
    rendered_version_ = store_->change_counter();
    const auto offers = store_->list();
    lookalikes_.rebuild(offers);
    rendered_.store(std::make_shared<const std::string>(render_offer_list(offers)));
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

std::optional<OfferRefusal> MarketService::refused_before_dns(const OfferName& name) {
    if (store_->find_owner(name.domain_key, name.uzanti_key))
        return OfferRefusal::offered;
    if (lookalikes_.taken(name.domain + "." + name.uzanti))
        return OfferRefusal::lookalike;
    return std::nullopt;
}

MarketService::Outcome MarketService::offer(const NewOffer& offer, const std::string& client) {
    const auto now = trust_.now();
    const std::string key = key_id(offer.anahtar);
    if (!quota_.allows(key, client, now))
        return {std::string(answer_error), "hata:over-quota"};
    const OfferName name{offer.domain, offer.uzanti, offer.domain_key, offer.uzanti_key};
    if (const auto why = refused_before_dns(name))
        return refusal(*why);
    OfferProof proven;
    if (trust_.resolver) {
        proven.kanit = proof_token(offer.anahtar, name.ascii());
        const Proof proof = check_proof(*trust_.resolver, name.ascii(), proven.kanit);
        if (proof == Proof::failed)
            return {std::string(answer_error), "hata:dns"};
        if (const auto why = refusal_of(proof))
            return refusal(*why);
        proven.dogrulama = proof == Proof::signed_zone ? proof_signed : proof_unsigned;
    }
    if (!store_->insert(offer, hash_owner_key(offer.anahtar), proven))
        return refusal(OfferRefusal::offered);
    quota_.count(key, client, now);
    // The offer is listed at once from the rendered list, not by rendering every offer again.
    const auto stored = store_->find_owner(offer.domain_key, offer.uzanti_key);
    const Offer row{
        stored ? stored->id : 0, offer.domain, offer.uzanti, offer.kategori, offer.fiyat, offer.iletisim, 0,
        proven.dogrulama};
    lookalikes_.add(row);
    if (stored)
        publish_write({true, row});
    else
        render_after_write();
    return {std::string(answer_ok), "1"};
}

MarketService::Outcome MarketService::check(const OfferName& name, const std::string& kanit) {
    if (const auto why = refused_before_dns(name))
        return {std::string(refusal_word(*why)), refusal_result(*why)};
    if (!trust_.resolver)
        return {std::string(refusal_word(OfferRefusal::none)), "1:unchecked"};
    const Proof proof = check_proof(*trust_.resolver, name.ascii(), kanit);
    if (proof == Proof::failed)
        return {std::string(answer_error), "hata:dns"};
    if (const auto why = refusal_of(proof))
        return {std::string(refusal_word(*why)), refusal_result(*why)};
    return proof == Proof::signed_zone ? Outcome{"imzali", "1:signed"} : Outcome{"imzasiz", "1:unsigned"};
}

RecheckTally MarketService::recheck_proofs(const std::function<bool()>& stopping) {
    if (!trust_.resolver)
        return {};
    const RecheckTally tally = recheck_proofs_of(*store_, *trust_.resolver, trust_, trust_.now(), stopping);
    if (tally.withdrawn > 0)
        render_after_write();
    return tally;
}

std::string MarketService::withdraw(const Withdrawal& withdrawal) {
    const auto owner = store_->find_owner(withdrawal.domain_key, withdrawal.uzanti_key);
    if (!owner || !owner_key_matches(withdrawal.anahtar, owner->key)) {
        return std::string(answer_refused);
    }
    const bool removed = store_->remove(owner->id, owner->key);
    if (removed)
        publish_write({false, Offer{owner->id, {}, {}, 0, {}, {}, 0, 0}});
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

std::optional<std::string> MarketService::patched(const std::string& text, const Change& change) {
    return change.added ? with_offer_added(text, change.offer) : without_offer(text, change.offer.id);
}

void MarketService::publish_write(const Change& change) {
    {
        std::lock_guard lock(patch_mutex_);
        // A render that has begun may have read the offers before this write: it applies it again.
        if (rendering_)
            changes_during_render_.push_back(change);
        if (auto text = patched(*rendered_.load(), change)) {
            rendered_.store(std::make_shared<const std::string>(std::move(*text)));
            generation_.fetch_add(1, std::memory_order_release);
            // The renderer's next check finds the counter moved and renders it all, in the background.
            return;
        }
    }
    render_after_write();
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
        {
            std::lock_guard lock(patch_mutex_);
            rendering_ = true;
            changes_during_render_.clear();
        }
        std::vector<Offer> offers;
        try {
            offers = store_->list();
        } catch (...) {
            std::lock_guard lock(patch_mutex_);
            rendering_ = false;
            throw;
        }
        lookalikes_.rebuild(offers);
        std::string text = render_offer_list(offers);
        std::lock_guard lock(patch_mutex_);
        rendering_ = false;
        // Writes of this instance that came while the offers were read may be missing from them: they
        // go in again, in their order. One that the rows show already changes nothing.
        for (const Change& change : changes_during_render_) {
            if (change.added)
                add_offer(text, change.offer);
            else
                remove_offer(text, change.offer.id);
        }
        changes_during_render_.clear();
        rendered_.store(std::make_shared<const std::string>(std::move(text)));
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
