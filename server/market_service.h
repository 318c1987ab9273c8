#pragma once

#include "lookalike.h"
#include "market_trust.h"
#include "offer_quota.h"
#include "offer_store.h"
#include "proof_recheck.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace vade::server {

// The market's commands over a store, with the rendered list kept ready: "liste_oku" is by far the
// most frequent request. Readers take the rendered answer, an immutable text shared by all of them,
// and never wait on the database. One renderer thread rebuilds it: at once after a write of this
// process (the writer waits for it, so a client always sees its own write), when the store tells
// that another instance wrote (PostgreSQL's LISTEN/NOTIFY), and otherwise every `recheck` (10 s at
// least for a store that tells) after reading the store's change counter. While the database fails, the last
// list is served.
//
// An offer is stored only when the name's DNS proves that the sender controls it (`trust`), it looks
// like no listed name, and the day's quotas have room.
class MarketService {
public:
    using ErrorLog = std::function<void(std::string_view)>;

    // The answer to an offer, and the result word of its log line.
    struct Outcome {
        std::string answer;
        std::string_view result;
    };

    // Renders the first list before it returns. Throws StoreError.
    MarketService(std::unique_ptr<OfferStore> store, std::chrono::milliseconds recheck,
                  ErrorLog log_error = nullptr, MarketTrust trust = {});
    ~MarketService();
    MarketService(const MarketService&) = delete;
    MarketService& operator=(const MarketService&) = delete;

    // "1" when stored; "0" when the name is offered already, looks like a listed one or its DNS does
    // not prove the sender its holder; "hata" over a quota or when DNS does not answer.
    // Throws StoreError.
    Outcome offer(const NewOffer& offer, const std::string& client = {});
    // The answer to "kanit_kontrol": would this name, with this token published, be listed? A word of
    // refusal_word, or "imzali" / "imzasiz" when its record is there in a signed / unsigned zone.
    Outcome check(const OfferName& name, const std::string& kanit);
    // The daily re-check of every offer's proof (nothing without a resolver); `stopping` ends it early.
    RecheckTally recheck_proofs(const std::function<bool()>& stopping = nullptr);
    // "1" when removed, "0" when there is no such offer or the owner key does not match.
    std::string withdraw(const Withdrawal& withdrawal);
    // The answer to "liste_oku"; never blocks on the database.
    std::shared_ptr<const std::string> list() const;
    // Changes after each render: a reader that read the list after this number holds the newest
    // list while the number stays the same, and need not load the list again.
    std::uint64_t list_generation() const { return generation_.load(std::memory_order_acquire); }
    // Another instance on the same database has written: render again soon.
    void notify_changed();

private:
    // A writer's own change: an offer stored, or the offer of this id withdrawn.
    struct Change {
        bool added = false;
        Offer offer;
    };
    static std::optional<std::string> patched(const std::string& text, const Change& change);
    // Applies a writer's own change to the rendered list; renders it whole when it cannot.
    void publish_write(const Change& change);
    void render_after_write();
    void render_loop();
    bool render(bool forced);

    // Why a name is refused before DNS is asked, if it is.
    std::optional<OfferRefusal> refused_before_dns(const OfferName& name);

    std::unique_ptr<OfferStore> store_;
    std::chrono::milliseconds recheck_;
    ErrorLog log_error_;
    MarketTrust trust_;
    OfferQuota quota_;
    LookalikeIndex lookalikes_;

    std::atomic<std::shared_ptr<const std::string>> rendered_;
    // Read by every list request: apart from the lock's line, which each write changes.
    alignas(64) std::atomic<std::uint64_t> generation_{0};
    std::int64_t rendered_version_ = -1; // the renderer's own
    // Writers' patches and the renderer's swap, one at a time. While a render reads the offers, the
    // writes of this instance are kept, so that its list does not lose one that it read too early.
    std::mutex patch_mutex_;
    bool rendering_ = false;
    std::vector<Change> changes_during_render_;

    std::mutex mutex_;
    std::condition_variable wake_renderer_;
    std::condition_variable rendered_changed_;
    std::uint64_t wanted_ = 0;   // renders asked for
    std::uint64_t finished_ = 0; // the last one asked for when a render succeeded
    bool changed_elsewhere_ = false;
    bool stopping_ = false;
    std::thread renderer_;
};

} // namespace vade::server
