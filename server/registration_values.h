#pragma once

// The checks every value a registry sends passes before it reaches an answer, shared by the RDAP
// and WHOIS readers so that both keep the same values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vade::server {

// One line of registrar name that cannot disturb the app's cutting; empty when it carries a label
// the app reads, is too long or is not UTF-8.
std::optional<std::string> clean_registrar(std::string_view raw);

// Digits only, or empty.
std::string clean_iana_id(std::string_view raw);

// Adds a status value or a name server unless it is none, already listed, or one too many.
void add_status(std::vector<std::string>& statuses, std::string_view raw);
void add_nameserver(std::vector<std::string>& nameservers, std::string_view raw);

} // namespace vade::server
