#include "registry_budget.h"

#include <algorithm>

namespace vade::server {

RegistryBudget::RegistryBudget(RegistryBudgetOptions options)
    : options_(std::move(options)), per_second_(options_.per_minute / 60.0),
      burst_(std::max(options_.burst, 1.0)) {}

bool RegistryBudget::take_if_free(Host& host) {
    host.bucket.refill(options_.clock(), per_second_, burst_);
    if (host.bucket.tokens < 1.0)
        return false;
    host.bucket.tokens -= 1.0;
    return true;
}

void RegistryBudget::leave(Host& host, const std::string& client, std::uint64_t ticket, bool served) {
    if (--waiting_by_client_[client] == 0)
        waiting_by_client_.erase(client);
    auto& tickets = host.waiting[client];
    tickets.erase(std::ranges::find(tickets, ticket));
    const bool more = !tickets.empty();
    if (!more)
        host.waiting.erase(client);
    if (served) {
        // The front client was served: the turn passes to the next, and it queues again at the back.
        host.turns.pop_front();
        if (more)
            host.turns.push_back(client);
    } else if (!more) {
        host.turns.erase(std::ranges::find(host.turns, client));
    }
    changed_.notify_all();
}

bool RegistryBudget::acquire(const std::string& host_name, const std::string& client) {
    if (per_second_ <= 0)
        return true;
    // The deadline is the machine's own time, so that a wait stays bounded whatever the clock says.
    const auto deadline = std::chrono::steady_clock::now() + options_.max_wait;
    std::unique_lock lock(mutex_);
    auto [it, inserted] = hosts_.try_emplace(host_name, Host{TokenBucket{burst_, options_.clock()}, {}, {}});
    Host& host = it->second;
    // Nobody waits: the query takes a token like any other. Otherwise it queues behind the turns,
    // so that a newcomer never overtakes those already waiting.
    if (host.turns.empty() && take_if_free(host))
        return true;
    if (options_.max_wait.count() <= 0 || waiting_by_client_[client] >= options_.max_waiting_per_client) {
        if (waiting_by_client_[client] == 0)
            waiting_by_client_.erase(client);
        return false;
    }
    ++waiting_by_client_[client];
    const std::uint64_t ticket = next_ticket_++;
    auto& tickets = host.waiting[client];
    if (tickets.empty())
        host.turns.push_back(client);
    tickets.push_back(ticket);

    while (true) {
        if (host.turns.front() == client && host.waiting[client].front() == ticket && take_if_free(host)) {
            leave(host, client, ticket, true);
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            leave(host, client, ticket, false);
            return false;
        }
        // Awake when the next token is due (the front client takes it) or when the turns change.
        const auto until_token = host.bucket.next_token(per_second_) - options_.clock();
        changed_.wait_until(lock,
                            std::min(deadline, now + std::max(until_token, decltype(until_token)::zero()) +
                                                   std::chrono::milliseconds(1)));
    }
}

} // namespace vade::server
