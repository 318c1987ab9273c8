#include "rdap_bootstrap.h"

#include <nlohmann/json.hpp>

namespace vade::server {

std::optional<RdapBootstrap> RdapBootstrap::parse(std::string_view json) {
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_object() || !document.contains("services") || !document["services"].is_array()) {
        return std::nullopt;
    }
    RdapBootstrap result;
    for (const auto& service : document["services"]) {
        if (!service.is_array() || service.size() < 2 || !service[0].is_array() || !service[1].is_array()) {
            continue;
        }
        std::vector<std::string> urls;
        // An https URL first: it is the one to prefer when a registry lists both.
        for (const auto& url : service[1]) {
            if (!url.is_string())
                continue;
            std::string text = url.get<std::string>();
            if (!text.starts_with("https://") && !text.starts_with("http://"))
                continue;
            if (!text.ends_with('/'))
                text.push_back('/');
            urls.insert(text.starts_with("https://") ? urls.begin() : urls.end(), std::move(text));
        }
        if (urls.empty())
            continue;
        for (const auto& suffix : service[0]) {
            if (!suffix.is_string())
                continue;
            std::string key = suffix.get<std::string>();
            for (char& c : key)
                c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            result.by_suffix_[key] = urls;
        }
    }
    if (result.by_suffix_.empty())
        return std::nullopt;
    return result;
}

std::vector<std::string> RdapBootstrap::base_urls(std::string_view name) const {
    // Try "a.b.c" then "b.c" then "c": the first hit is the longest suffix. The name itself is
    // skipped, a registry serves the names below its suffix.
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1)) {
        const auto hit = by_suffix_.find(std::string(name.substr(dot + 1)));
        if (hit != by_suffix_.end())
            return hit->second;
    }
    return {};
}

} // namespace vade::server
