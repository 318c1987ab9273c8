/*
 * Asks DNS again for each stored offer that has a token, and withdraws offers whose proof has been
 * missing for their whole grace period. The time of the first miss is kept in the store, so that
 * period can span many passes. PeriodicRecheck runs the function it is given on its own thread, at
 * once and then again `period` after each pass ends.
 */
#include "proof_recheck.h"

#include "proof_of_control.h"

namespace vade::server {
namespace {

std::int64_t seconds_of(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

int level_of(Proof proof) {
    return proof == Proof::signed_zone ? proof_signed : proof_unsigned;
}

} // namespace

RecheckTally recheck_proofs_of(OfferStore& store, TxtResolver& resolver, const MarketTrust& trust,
                               std::chrono::system_clock::time_point now,
                               const std::function<bool()>& stopping) {
    RecheckTally tally;
    const std::int64_t at = seconds_of(now);
    for (const StoredProof& offer : store.proofs()) {
        if (stopping && stopping())
            break;
        const bool unproven = offer.kanit.empty();
        Proof proof = Proof::missing;
        if (!unproven) {
            proof = check_proof(resolver, offer.domain_key + "." + offer.uzanti_key, offer.kanit);
            // An unanswered query changes nothing in the store: missing_since stays as it was.
            if (proof == Proof::failed) {
                ++tally.unknown;
                continue;
            }
            if (is_proven(proof)) {
                ++tally.proven;
                if (offer.missing_since || offer.dogrulama != level_of(proof))
                    store.set_proof(offer.id, level_of(proof), std::nullopt);
                continue;
            }
        }
        // The first miss just starts the clock, so even a grace of zero withdraws no earlier than
        // the next pass.
        if (!offer.missing_since) {
            store.set_proof(offer.id, offer.dogrulama, at);
            ++tally.missing;
            continue;
        }
        const auto grace = unproven ? trust.unproven_grace : trust.grace;
        if (at - *offer.missing_since >= std::chrono::duration_cast<std::chrono::seconds>(grace).count()) {
            if (store.remove_lapsed(offer.id))
                ++tally.withdrawn;
        } else {
            ++tally.missing;
        }
    }
    return tally;
}

PeriodicRecheck::PeriodicRecheck(std::chrono::milliseconds period,
                                 std::function<void(const Stopping&)> recheck) {
    thread_ = std::thread([this, period, recheck = std::move(recheck)] {
        const Stopping stopping = [this] { return stopping_.load(); };
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            // Released during the pass, or the destructor would have to wait for its end before it
            // could set stopping_.
            lock.unlock();
            recheck(stopping);
            lock.lock();
            wake_.wait_for(lock, period, [this] { return stopping_.load(); });
        }
    });
}

PeriodicRecheck::~PeriodicRecheck() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex: otherwise it could fall between the wait's check and its sleep, the
        // notify would be lost and join could last a whole period.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

} // namespace vade::server
