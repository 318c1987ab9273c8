#pragma once

#include "rdap_bootstrap.h"
#include "registry_budget.h"
#include "upstream.h"
#include "whois_servers.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vade::server {

struct LookupOptions {
    UpstreamLimits limits;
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
// Answers are cached; failures are not.
class LookupService {
public:
    LookupService(LookupOptions options, RdapBootstrap bootstrap, WhoisServerTable whois_servers);

    // `client`: who asks, so that each registry's budget is shared fairly between clients.
    std::string lookup(const std::string& domain, const std::string& client = {});

    // A newer bootstrap (IANA's daily copy).
    void replace_bootstrap(RdapBootstrap bootstrap);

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

    Outcome ask_rdap(const std::string& name, const std::string& client);
    Outcome ask_whois(const std::string& name, const std::string& client);
    bool registry_allows(const std::string& url_or_host, const std::string& client);
    std::optional<std::string> cached(const std::string& name);
    void remember(const std::string& name, const std::string& answer, std::chrono::seconds ttl);

    LookupOptions options_;
    WhoisServerTable whois_servers_;
    RegistryBudget registry_budget_;

    std::mutex bootstrap_mutex_;
    std::shared_ptr<const RdapBootstrap> bootstrap_;

    std::mutex cache_mutex_;
    std::unordered_map<std::string, CacheEntry> cache_;
};

} // namespace vade::server
