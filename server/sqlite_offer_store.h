#pragma once

#include "offer_store.h"

#include <filesystem>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace vade::server {

// The embedded default: one SQLite file "market.db" in WAL mode in the data folder. One connection
// for writes and small reads, used under a lock, and one that reads the whole list; other processes
// on the same file are coordinated by SQLite's own locking.
class SqliteOfferStore final : public OfferStore {
public:
    explicit SqliteOfferStore(const std::filesystem::path& data_dir);
    ~SqliteOfferStore() override;

    bool insert(const NewOffer& offer, const OwnerKeyHash& key, const OfferProof& proof) override;
    std::optional<StoredOwner> find_owner(const std::string& domain_key,
                                          const std::string& uzanti_key) override;
    bool remove(std::int32_t id, const OwnerKeyHash& key) override;
    std::vector<Offer> list() override;
    std::vector<StoredProof> proofs() override;
    void set_proof(std::int32_t id, int dogrulama, std::optional<std::int64_t> missing_since) override;
    bool remove_lapsed(std::int32_t id) override;
    std::int64_t change_counter() override;

private:
    struct ConnectionDeleter {
        void operator()(sqlite3* db) const;
    };
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    Statement prepare(const char* sql);
    Statement prepare(sqlite3* db, const char* sql);
    [[noreturn]] void fail(const char* what);

    std::mutex mutex_;
    std::unique_ptr<sqlite3, ConnectionDeleter> db_;
    std::mutex read_mutex_; // the list's own connection
    std::unique_ptr<sqlite3, ConnectionDeleter> reader_;
    Statement insert_, insert_proof_, find_owner_, remove_, list_, counter_, proofs_, set_proof_,
        remove_lapsed_;
};

} // namespace vade::server
