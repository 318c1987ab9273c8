#pragma once

#include <string_view>

// The data files of server/data/, built into the binary.
namespace vade::server {

extern const std::string_view shipped_rdap_bootstrap; // IANA's dns.json form
extern const std::string_view shipped_whois_servers;  // suffix, optional marker, server
extern const std::string_view shipped_new_gtlds;      // one top-level domain a line

} // namespace vade::server
