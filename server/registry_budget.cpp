#include "registry_budget.h"

#include <algorithm>
#include <cmath>

namespace vade::server {
namespace {

// Above this many clients of one host, those that neither wait nor have used it of late are dropped.
constexpr std::size_t prune_above = 1000;

} // namespace

RegistryBudget::RegistryBudget(RegistryBudgetOptions options)
    : options_(std::move(options)), per_second_(options_.per_minute / 60.0),
      burst_(std::max(options_.burst, 1.0)) {}

double RegistryBudget::used_now(Client& client, Clock::time_point now) const {
    const std::chrono::duration<double> elapsed = now - client.updated;
    if (elapsed.count() > 0) {
        const std::chrono::duration<double> memory = options_.usage_memory;
        client.used *= std::exp(-elapsed.count() / std::max(memory.count(), 0.001));
        client.updated = now;
    }
    return client.used;
}

bool RegistryBudget::is_next(Host& host, const std::string& client, std::uint64_t ticket,
                             Clock::time_point now) {
    // The waiting client that has used the registry least; between equals, the one waiting longest.
    const std::string* best = nullptr;
    double best_used = 0;
    std::uint64_t best_ticket = 0;
    for (auto& [name, other] : host.clients) {
        if (other.tickets.empty())
            continue;
        const double used = used_now(other, now);
        if (best == nullptr || used < best_used ||
            (used == best_used && other.tickets.front() < best_ticket)) {
            best = &name;
            best_used = used;
            best_ticket = other.tickets.front();
        }
    }
    return best != nullptr && *best == client && best_ticket == ticket;
}

void RegistryBudget::take(Host& host, Client& client, Clock::time_point now) {
    host.bucket.tokens -= 1.0;
    used_now(client, now);
    client.used += 1.0;
}

void RegistryBudget::forget_idle_clients(Host& host, Clock::time_point now) {
    for (auto it = host.clients.begin(); it != host.clients.end();) {
        if (it->second.tickets.empty() && used_now(it->second, now) < 0.01)
            it = host.clients.erase(it);
        else
            ++it;
    }
}

void RegistryBudget::wake_all() {
    for (auto* timer : sleeping_)
        timer->cancel();
}

void RegistryBudget::abort() {
    aborted_ = true;
    wake_all();
}

boost::asio::awaitable<bool> RegistryBudget::acquire(std::string host_name, std::string client_name,
                                                     std::chrono::steady_clock::time_point lookup_deadline) {
    if (per_second_ <= 0)
        co_return true;
    // The deadline is the machine's own time, so that a wait stays bounded whatever the clock says.
    const auto deadline = std::min(lookup_deadline, std::chrono::steady_clock::now() + options_.max_wait);
    auto now = options_.clock();
    Host& host = hosts_.try_emplace(host_name, Host{TokenBucket{burst_, now}, {}, 0}).first->second;
    if (host.clients.size() > prune_above)
        forget_idle_clients(host, now);
    Client& client = host.clients.try_emplace(client_name, Client{0, now, {}}).first->second;
    host.bucket.refill(now, per_second_, burst_);
    // Nobody waits: the query takes a token like any other. Otherwise it queues, so that a newcomer
    // never overtakes those already waiting.
    if (host.waiting == 0 && host.bucket.tokens >= 1.0) {
        take(host, client, now);
        co_return true;
    }
    std::size_t& waiting = waiting_by_client_[client_name];
    if (aborted_ || options_.max_wait.count() <= 0 || waiting >= options_.max_waiting_per_client) {
        if (waiting == 0)
            waiting_by_client_.erase(client_name);
        co_return false;
    }
    ++waiting;
    ++host.waiting;
    const std::uint64_t ticket = next_ticket_++;
    client.tickets.push_back(ticket);

    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
    bool served = false;
    while (true) {
        now = options_.clock();
        host.bucket.refill(now, per_second_, burst_);
        if (host.bucket.tokens >= 1.0 && is_next(host, client_name, ticket, now)) {
            take(host, client, now);
            served = true;
            break;
        }
        const auto real_now = std::chrono::steady_clock::now();
        if (real_now >= deadline || aborted_)
            break;
        // Awake when the next token is due (the next client takes it) or when the waiters change.
        const auto until_token = std::max(host.bucket.next_token(per_second_) - now, Clock::duration::zero());
        timer.expires_at(std::min(deadline, real_now + until_token + std::chrono::milliseconds(1)));
        sleeping_.insert(&timer);
        upstream::error_code ec;
        co_await timer.async_wait(upstream::with_error(ec));
        sleeping_.erase(&timer);
    }
    client.tickets.erase(std::ranges::find(client.tickets, ticket));
    --host.waiting;
    if (--waiting_by_client_[client_name] == 0)
        waiting_by_client_.erase(client_name);
    wake_all();
    co_return served;
}

} // namespace vade::server
