#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vade::server {

// Which WHOIS server (port 43) answers for a domain suffix. Lines of the table are
// "SUFFIX [MARKER] SERVER"; the first suffix that ends the name wins. Markers: VERISIGN and
// RECURSIVE (a thin registry whose answer still carries the registry's dates), WEB (only a web
// page), NONE, ARPA, IP6 (no port-43 service for names).
class WhoisServerTable {
public:
    // `table` as above; `new_gtlds` one top-level domain a line, served by whois.nic.<tld> when the
    // table has no line for it.
    static WhoisServerTable parse(std::string_view table, std::string_view new_gtlds);

    // The host to ask for an ASCII domain name, or empty when there is no port-43 service.
    std::optional<std::string> server_for(std::string_view name) const;

private:
    struct Entry {
        std::string suffix;              // with its leading dot
        std::optional<std::string> host; // empty: no service
    };
    std::vector<Entry> entries_;
    std::unordered_set<std::string> new_gtlds_;
};

} // namespace vade::server
