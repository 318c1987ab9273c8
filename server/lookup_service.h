#pragma once

#include "rdap_bootstrap.h"
#include "registry_budget.h"
#include "registry_share.h"
#include "upstream_client.h"
#include "whois_servers.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vade::server {

struct LookupOptions {
    UpstreamLimits limits; // of each query; its cancel (made here when it has none) ends them all
    // The whole lookup: every wait and every query, RDAP and WHOIS together. The app waits 10 s
    // for the answer; a lookup that runs out of time answers "hata", never "not registered".
    std::chrono::milliseconds budget{8000};
    // Lookups one registry may hold at once (see RegistryShare); 0: no limit.
    std::size_t threads_per_registry = 16;
    UpstreamClientOptions upstream;
    int whois_port = 43;
    RegistryBudgetOptions registry; // its clock is this one's
    std::chrono::seconds found_ttl{3600};
    std::chrono::seconds not_found_ttl{300};
    std::size_t max_cache_entries = 100000;
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
};

// The answer to "domainkontrol": the registration in WHOIS form, "0" when the name is not
// registered, "hata" when it is not a valid name or the registry could not be asked. RDAP comes
// first; the registry's WHOIS server is asked when RDAP has no server for the name or fails.
// Answers are cached; failures are not. Lookups that go upstream run on the upstream client's
// event loop: one that waits holds no thread.
class LookupService {
public:
    LookupService(LookupOptions options, RdapBootstrap bootstrap, WhoisServerTable whois_servers);

    using Done = std::function<void(std::string answer)>;
    // `client`: who asks, so that each registry's budget is shared fairly between clients. A cached
    // answer or an invalid name is answered before this returns; otherwise `done` is called once,
    // on the upstream loop's thread.
    void start_lookup(const std::string& domain, const std::string& client, Done done);
    // The same, waited for (not on the upstream loop's thread).
    std::string lookup(const std::string& domain, const std::string& client = {});

    // A newer bootstrap (IANA's daily copy).
    void replace_bootstrap(RdapBootstrap bootstrap);

    // At a stop: every wait and every registry exchange ends now, and later lookups that are not
    // cached answer "hata" at once.
    void abort();

private:
    enum class Found { yes, no, unknown };
    struct Outcome {
        Found found = Found::unknown;
        std::string answer;
    };
    struct CacheEntry {
        std::string answer;
        std::chrono::steady_clock::time_point expires;
    };

    using Deadline = std::chrono::steady_clock::time_point;
    boost::asio::awaitable<std::string> ask(std::string name, std::string client);
    boost::asio::awaitable<Outcome> ask_rdap(const std::string& name, const std::string& client,
                                             Deadline deadline);
    boost::asio::awaitable<Outcome> ask_whois(const std::string& name, const std::string& client,
                                              Deadline deadline);
    // The registry's share of the lookups and a turn in its budget, or nothing.
    boost::asio::awaitable<std::optional<RegistryShare::Hold>>
    registry_allows(const std::string& url_or_host, const std::string& client, Deadline deadline);
    UpstreamLimits limits_until(Deadline deadline) const;
    std::optional<std::string> cached(const std::string& name);
    void remember(const std::string& name, const std::string& answer, std::chrono::seconds ttl);

    LookupOptions options_;
    WhoisServerTable whois_servers_;
    RegistryBudget registry_budget_;
    RegistryShare registry_share_;

    std::mutex bootstrap_mutex_;
    std::shared_ptr<const RdapBootstrap> bootstrap_;

    std::mutex cache_mutex_;
    std::unordered_map<std::string, CacheEntry> cache_;

    // Last, so that it stops first: the lookups still on its loop use everything above.
    UpstreamClient upstream_;
};

} // namespace vade::server
