#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vade::server {

// IANA's RDAP bootstrap for domain names (RFC 9224): which RDAP base URLs serve which suffix.
class RdapBootstrap {
public:
    // Empty when the text is not a bootstrap file with at least one service.
    static std::optional<RdapBootstrap> parse(std::string_view json);

    // The base URLs (each ending in "/") for an ASCII domain name; the longest matching suffix wins,
    // so "co.uk" comes before "uk". Empty when no registry is listed.
    std::vector<std::string> base_urls(std::string_view name) const;

private:
    std::unordered_map<std::string, std::vector<std::string>> by_suffix_;
};

} // namespace vade::server
