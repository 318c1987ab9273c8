#pragma once

#include "rate_limiter.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vade::server {

struct RegistryBudgetOptions {
    double per_minute = 120; // towards each registry host; 0 lets everything through
    double burst = 20;
    // How long a query waits for a token before its lookup answers "hata".
    std::chrono::milliseconds max_wait{3000};
    // Queries one client may have waiting at once, over all hosts: past it it is refused at once,
    // so that one client cannot hold every lookup thread.
    std::size_t max_waiting_per_client = 16;
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
};

// Each registry's query budget, shared fairly between the clients that ask it: while tokens are
// short the queries wait, and each new token goes to the next waiting client in turn, so a client
// that asks a hundred times gets no more of it than one that asks once.
// Waiting blocks the calling thread (a lookup thread, never a connection thread).
class RegistryBudget {
public:
    explicit RegistryBudget(RegistryBudgetOptions options);

    // True when a query to `host` may go out now on behalf of `client`.
    bool acquire(const std::string& host, const std::string& client);

private:
    struct Host {
        TokenBucket bucket;
        std::deque<std::string> turns; // clients with waiting queries, in turn
        // Each client's waiting queries by ticket, first come first served within the client.
        std::unordered_map<std::string, std::deque<std::uint64_t>> waiting;
    };

    bool take_if_free(Host& host);
    void leave(Host& host, const std::string& client, std::uint64_t ticket, bool served);

    RegistryBudgetOptions options_;
    double per_second_;
    double burst_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::string, Host> hosts_;
    std::unordered_map<std::string, std::size_t> waiting_by_client_;
    std::uint64_t next_ticket_ = 0;
};

} // namespace vade::server
