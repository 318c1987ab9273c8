#pragma once

#include "offer_store.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace vade::server {

// The market in PostgreSQL, for several vade-server instances on one database. A small pool of
// connections; a connection found broken is reset before its next use.
class PostgresOfferStore final : public OfferStore {
public:
    explicit PostgresOfferStore(std::string url, std::size_t connections = 8);
    ~PostgresOfferStore() override;

    bool insert(const NewOffer& offer, const OwnerKeyHash& key) override;
    std::optional<StoredOwner> find_owner(const std::string& domain_key,
                                          const std::string& uzanti_key) override;
    bool remove(std::int32_t id, const OwnerKeyHash& key) override;
    std::vector<Offer> list() override;
    std::int64_t change_counter() override;

private:
    class Lease;
    friend class Lease;

    pg_conn* connect();
    pg_conn* acquire();
    void release(pg_conn* connection);

    std::string url_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<pg_conn*> idle_;
};

} // namespace vade::server
