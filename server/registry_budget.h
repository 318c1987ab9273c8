#pragma once

#include "rate_limiter.h"
#include "upstream_exchange.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vade::server {

struct RegistryBudgetOptions {
    double per_minute = 120; // towards each registry host; 0 lets everything through
    double burst = 20;
    // How long a query waits for a token before its lookup answers "hata".
    std::chrono::milliseconds max_wait{5000};
    // Queries one client may have waiting at once, over all hosts: past it it is refused at once,
    // so that one client cannot hold every lookup thread.
    std::size_t max_waiting_per_client = 16;
    // How long a client's use of a registry counts against it (it halves in about 40 s): long
    // enough that a client that took the whole burst waits behind a user who comes a moment later.
    std::chrono::seconds usage_memory{60};
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
};

// Each registry's query budget, shared fairly between the clients that ask it: while tokens are
// short the queries wait, and each new token goes to the waiting client that has used the registry
// least of late, so a client that has just asked a hundred times waits behind one that asks once.
// Queries wait on timers of the upstream loop, holding no thread; used on that loop's thread only.
class RegistryBudget {
public:
    explicit RegistryBudget(RegistryBudgetOptions options);

    // True when a query to `host` may go out now on behalf of `client`; it waits no longer than
    // `deadline` (the lookup's end) nor the longest wait.
    boost::asio::awaitable<bool> acquire(std::string host, std::string client,
                                         std::chrono::steady_clock::time_point deadline);
    // Ends every wait at once with "no", and refuses every query that would have to wait: at a stop.
    void abort();

private:
    using Clock = std::chrono::steady_clock;
    struct Client {
        double used = 0; // tokens taken, fading with `usage_memory`
        Clock::time_point updated;
        std::deque<std::uint64_t> tickets; // its waiting queries, first come first served
    };
    struct Host {
        TokenBucket bucket;
        std::unordered_map<std::string, Client> clients;
        std::size_t waiting = 0;
    };

    double used_now(Client& client, Clock::time_point now) const;
    bool is_next(Host& host, const std::string& client, std::uint64_t ticket, Clock::time_point now);
    void take(Host& host, Client& client, Clock::time_point now);
    void wake_all();
    void forget_idle_clients(Host& host, Clock::time_point now);

    RegistryBudgetOptions options_;
    double per_second_;
    double burst_;
    std::unordered_set<boost::asio::steady_timer*> sleeping_; // woken when the waiters change
    std::unordered_map<std::string, Host> hosts_;
    std::unordered_map<std::string, std::size_t> waiting_by_client_;
    std::uint64_t next_ticket_ = 0;
    bool aborted_ = false;
};

} // namespace vade::server
