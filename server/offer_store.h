#pragma once

#include "owner_key.h"
#include "protocol.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vade::server {

// A failure of the storage itself (connection lost, disk full, ...): the request answers "hata".
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StoredOwner {
    std::int32_t id = 0;
    OwnerKeyHash key;
};

// How an offer's holder was proven when it was stored: the token found in DNS and how.
struct OfferProof {
    std::string kanit; // empty: not proven (DNS not asked)
    int dogrulama = proof_none;
};

// What the daily re-check needs of an offer: the name to ask about and the token to find there.
struct StoredProof {
    std::int32_t id = 0;
    std::string domain_key, uzanti_key;
    std::string kanit; // empty for an offer made before proof was asked for
    int dogrulama = 0;
    // Since when (seconds since 1970) the record has been missing; empty while it is there.
    std::optional<std::int64_t> missing_since;
};

// The market's storage. Implementations are safe to call from several threads at once, and several
// processes may share one database: every write raises a change counter kept in the database.
class OfferStore {
public:
    virtual ~OfferStore() = default;

    // False when an offer with the same name and extension keys exists already.
    virtual bool insert(const NewOffer& offer, const OwnerKeyHash& key, const OfferProof& proof) = 0;
    virtual std::optional<StoredOwner> find_owner(const std::string& domain_key,
                                                  const std::string& uzanti_key) = 0;
    // Removes the offer with this id if it still carries this owner hash; false when it is gone.
    virtual bool remove(std::int32_t id, const OwnerKeyHash& key) = 0;
    // All offers, oldest first.
    virtual std::vector<Offer> list() = 0;
    // The proof of every offer, oldest first.
    virtual std::vector<StoredProof> proofs() = 0;
    // Records what the last check found.
    virtual void set_proof(std::int32_t id, int dogrulama, std::optional<std::int64_t> missing_since) = 0;
    // Takes an offer off whose proof has lapsed; false when it is gone already.
    virtual bool remove_lapsed(std::int32_t id) = 0;
    // Changes whenever any writer (of any process) has changed the offers.
    virtual std::int64_t change_counter() = 0;
    // Calls `on_change` (on a thread of its own) when another process may have written; false when
    // the store cannot tell, and its change counter has to be polled.
    virtual bool watch_changes(std::function<void()> on_change) {
        (void)on_change;
        return false;
    }
};

} // namespace vade::server
