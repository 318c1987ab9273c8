/*
 * Answers whether a domain is registered, from a cache first and then from the registries. A valid
 * name that is not cached becomes a coroutine on the upstream loop, which asks RDAP, falls back to
 * WHOIS when RDAP gives no verdict, and caches a definite answer. One deadline, set when the
 * coroutine starts, bounds both stages. The cache and the bootstrap pointer have a mutex each,
 * because callers on other threads touch them as well as the loop.
 */
#include "lookup_service.h"

#include "domain_name.h"
#include "protocol.h"
#include "registration.h"

#include <future>

namespace vade::server {

namespace asio = boost::asio;

// The registry budget gets this service's clock in place of its own, so both measure time alike.
// options_ has to be initialised before it, as the lambda reads from there.
LookupService::LookupService(LookupOptions options, RdapBootstrap bootstrap, WhoisServerTable whois_servers)
    : options_(std::move(options)), whois_servers_(std::move(whois_servers)), registry_budget_([this] {
          RegistryBudgetOptions registry = options_.registry;
          registry.clock = options_.clock;
          return registry;
      }()),
      registry_share_(options_.threads_per_registry),
      bootstrap_(std::make_shared<const RdapBootstrap>(std::move(bootstrap))), upstream_(options_.upstream) {
    // abort dereferences this pointer without a check, so it must be set from here on.
    if (!options_.limits.cancel)
        options_.limits.cancel = std::make_shared<UpstreamCancel>();
}

void LookupService::abort() {
    options_.limits.cancel->cancel();
    // Posted rather than called, so that it runs on the loop where the lookups wait for their turn
    // in the budget.
    asio::post(upstream_.executor(), [this] { registry_budget_.abort(); });
}

// The configured deadline still holds when it is the earlier of the two.
UpstreamLimits LookupService::limits_until(Deadline deadline) const {
    UpstreamLimits limits = options_.limits;
    limits.deadline = std::min(limits.deadline, deadline);
    return limits;
}

// The table is replaced, not changed: a lookup under way keeps its own shared pointer to the old
// one.
void LookupService::replace_bootstrap(RdapBootstrap bootstrap) {
    auto fresh = std::make_shared<const RdapBootstrap>(std::move(bootstrap));
    std::lock_guard lock(bootstrap_mutex_);
    bootstrap_ = std::move(fresh);
}

void LookupService::start_lookup(const std::string& domain, const std::string& client, Done done) {
    // Nothing that fails these checks goes upstream.
    const auto name = normalize_domain(domain);
    if (!name)
        return done(std::string(answer_error));
    if (auto answer = cached(*name))
        return done(std::move(*answer));
    // The name and client go into the coroutine by value, as the caller's strings may be gone when
    // it resumes.
    asio::co_spawn(upstream_.executor(), ask(*name, client),
                   [done = std::move(done)](std::exception_ptr failed, std::string answer) {
                       // An exception from the coroutine ends here as the error answer, so the
                       // caller still hears back.
                       done(failed ? std::string(answer_error) : std::move(answer));
                   });
}

std::string LookupService::lookup(const std::string& domain, const std::string& client) {
    std::promise<std::string> answer;
    auto answered = answer.get_future();
    start_lookup(domain, client, [&answer](std::string text) { answer.set_value(std::move(text)); });
    // Blocks until the callback has run, which is also what keeps the captured promise alive long
    // enough.
    return answered.get();
}

asio::awaitable<std::string> LookupService::ask(std::string name, std::string client) {
    // The machine's own time, whatever the cache's clock says.
    const Deadline deadline = std::chrono::steady_clock::now() + options_.budget;
    Outcome outcome = co_await ask_rdap(name, client, deadline);
    if (outcome.found == Found::unknown)
        outcome = co_await ask_whois(name, client, deadline);
    // An unknown outcome is not remembered, so the next request for the name asks upstream again.
    switch (outcome.found) {
    case Found::yes:
        remember(name, outcome.answer, options_.found_ttl);
        co_return outcome.answer;
    case Found::no:
        remember(name, std::string(answer_refused), options_.not_found_ttl);
        co_return std::string(answer_refused);
    case Found::unknown:
        break;
    }
    co_return std::string(answer_error);
}

asio::awaitable<LookupService::Outcome>
LookupService::ask_rdap(const std::string& name, const std::string& client, Deadline deadline) {
    std::shared_ptr<const RdapBootstrap> bootstrap;
    {
        std::lock_guard lock(bootstrap_mutex_);
        // The copied pointer keeps the table alive across the suspensions below, without holding
        // the lock through them.
        bootstrap = bootstrap_;
    }
    for (const auto& base : bootstrap->base_urls(name)) {
        const auto hold = co_await registry_allows(base, client, deadline);
        // A registry that is over its share or budget is passed over, and the next server for the
        // name is tried.
        if (!hold)
            continue;
        const auto reply =
            co_await upstream_.get(base + "domain/" + name, "application/rdap+json", limits_until(deadline));
        if (reply.outcome != UpstreamReply::Outcome::ok)
            continue;
        // A 404 is a definite "not registered" and ends the search; other failures, and a 200
        // whose body cannot be read as a registration, move on to the next server.
        if (reply.status == 404)
            co_return Outcome{Found::no, {}};
        if (reply.status != 200)
            continue;
        if (const auto registration = registration_from_rdap(reply.body)) {
            co_return Outcome{Found::yes, render_whois_form(name, *registration)};
        }
    }
    co_return Outcome{};
}

asio::awaitable<LookupService::Outcome>
LookupService::ask_whois(const std::string& name, const std::string& client, Deadline deadline) {
    const auto host = whois_servers_.server_for(name);
    if (!host)
        co_return Outcome{};
    // The hold stays in scope until the reply has been read, so the query counts against the
    // registry's share throughout.
    const auto hold = co_await registry_allows(*host, client, deadline);
    if (!hold)
        co_return Outcome{};
    const auto reply = co_await upstream_.whois(*host, options_.whois_port, name, limits_until(deadline));
    if (reply.outcome != UpstreamReply::Outcome::ok || reply.body.empty())
        co_return Outcome{};
    // Only a text that says the name is free is "not registered": a rate-limit notice or a text of
    // no known shape is a failure, asked again later rather than cached.
    const WhoisReading reading = read_whois(reply.body);
    switch (reading.verdict) {
    case WhoisVerdict::registered:
        co_return Outcome{Found::yes, render_whois_form(name, reading.registration)};
    case WhoisVerdict::free:
        co_return Outcome{Found::no, {}};
    case WhoisVerdict::unknown:
        break;
    }
    co_return Outcome{};
}

asio::awaitable<std::optional<RegistryShare::Hold>>
LookupService::registry_allows(const std::string& url_or_host, const std::string& client, Deadline deadline) {
    // The limit is per host: "https://rdap.example/x/" and "https://rdap.example/y/" are one registry.
    std::string host = url_or_host;
    if (const std::size_t scheme = host.find("://"); scheme != std::string::npos) {
        host = host.substr(scheme + 3);
        host = host.substr(0, host.find('/'));
    }
    if (std::chrono::steady_clock::now() >= deadline)
        co_return std::nullopt;
    // The share is taken before the wait for the budget, so waiting lookups count too. A full
    // share refuses at once, and a failed wait drops the hold on return.
    auto hold = registry_share_.try_hold(host);
    if (!hold || !co_await registry_budget_.acquire(host, client, deadline))
        co_return std::nullopt;
    co_return std::move(hold);
}

std::optional<std::string> LookupService::cached(const std::string& name) {
    std::lock_guard lock(cache_mutex_);
    const auto hit = cache_.find(name);
    if (hit == cache_.end())
        return std::nullopt;
    // An entry is already stale at the very moment it expires, and is erased by the lookup that
    // finds it so.
    if (hit->second.expires <= options_.clock()) {
        cache_.erase(hit);
        return std::nullopt;
    }
    return hit->second.answer;
}

void LookupService::remember(const std::string& name, const std::string& answer, std::chrono::seconds ttl) {
    const auto now = options_.clock();
    std::lock_guard lock(cache_mutex_);
    // The limit is tested before the insert: with room for 100000 entries, the write that finds
    // 100000 first drops the expired ones.
    if (cache_.size() >= options_.max_cache_entries) {
        std::erase_if(cache_, [&](const auto& entry) { return entry.second.expires <= now; });
        // Still full of live entries: start over rather than grow without bound.
        if (cache_.size() >= options_.max_cache_entries)
            cache_.clear();
    }
    cache_[name] = {answer, now + ttl};
}

} // namespace vade::server
