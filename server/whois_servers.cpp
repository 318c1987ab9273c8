/*
 * Finds the WHOIS host to ask for a domain name. parse keeps the table's suffixes in line order
 * and server_for stops at the first match, so ".co.uk" has to stand above ".uk" to be found.
 * Suffixes and new top-level domains are held in lower case while a name is compared as given, so
 * it has to come in lower case to match.
 */
#include "whois_servers.h"

#include <sstream>

namespace vade::server {
namespace {

std::string lower(std::string text) {
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

} // namespace

WhoisServerTable WhoisServerTable::parse(std::string_view table, std::string_view new_gtlds) {
    WhoisServerTable result;
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        if (parts.empty() || parts[0].starts_with('#'))
            continue;
        std::string suffix = lower(parts[0]);
        if (suffix.front() != '.')
            suffix = "." + suffix;
        const std::string& last = parts.back();
        const bool thin = parts.size() == 3 && (parts[1] == "VERISIGN" || parts[1] == "RECURSIVE");
        const bool plain = parts.size() == 2 && last.find('.') != std::string::npos;
        // A line of another shape, such as "SUFFIX NONE", still gets an entry without a host,
        // which ends the search in server_for before the new top-level domains are tried.
        result.entries_.push_back(
            {std::move(suffix), (plain || thin) ? std::optional(lower(last)) : std::nullopt});
    }
    std::istringstream tlds{std::string(new_gtlds)};
    while (std::getline(tlds, line)) {
        std::istringstream words(line);
        std::string tld;
        if (words >> tld && !tld.starts_with('#'))
            result.new_gtlds_.insert(lower(tld));
    }
    return result;
}

std::optional<std::string> WhoisServerTable::server_for(std::string_view name) const {
    const std::string dotted = "." + std::string(name);
    for (const auto& entry : entries_) {
        // Strictly longer, so a bare "uk" (".uk" once dotted) does not match the suffix ".uk".
        if (dotted.size() > entry.suffix.size() && dotted.ends_with(entry.suffix))
            return entry.host;
    }
    const std::size_t dot = name.rfind('.');
    const std::string tld(dot == std::string_view::npos ? name : name.substr(dot + 1));
    if (new_gtlds_.count(tld))
        return "whois.nic." + tld;
    return std::nullopt;
}

} // namespace vade::server
