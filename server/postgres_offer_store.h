#pragma once

#include "offer_store.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pg_conn;

namespace vade::server {

struct PostgresLimits {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds statement{5000}; // on the client's clock too: a hung server cannot hold us
    std::chrono::milliseconds pool_wait{5000}; // for a free connection of the pool
};

// The market in PostgreSQL, for several vade-server instances on one database. A small pool of
// connections with time limits on every step; a command that finds its pooled connection broken
// (the server restarted) runs once more on a fresh one. Writes notify the other instances.
class PostgresOfferStore final : public OfferStore {
public:
    explicit PostgresOfferStore(std::string url, std::size_t connections = 8, PostgresLimits limits = {});
    ~PostgresOfferStore() override;

    bool insert(const NewOffer& offer, const OwnerKeyHash& key, const OfferProof& proof) override;
    std::optional<StoredOwner> find_owner(const std::string& domain_key,
                                          const std::string& uzanti_key) override;
    bool remove(std::int32_t id, const OwnerKeyHash& key) override;
    std::vector<Offer> list() override;
    std::vector<StoredProof> proofs() override;
    void set_proof(std::int32_t id, int dogrulama, std::optional<std::int64_t> missing_since) override;
    bool remove_lapsed(std::int32_t id) override;
    std::int64_t change_counter() override;
    bool watch_changes(std::function<void()> on_change) override;

private:
    class Lease;
    friend class Lease;

    pg_conn* connect();
    pg_conn* acquire();
    void release(pg_conn* connection);
    void listen_loop(std::function<void()> on_change);

    std::string url_;
    PostgresLimits limits_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<pg_conn*> idle_; // a null entry is a slot whose connection was dropped
    std::string channel_;

    int stop_pipe_[2] = {-1, -1};
    std::thread listener_;
};

} // namespace vade::server
