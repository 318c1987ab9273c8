#pragma once

// What a registration read from a registry must be, whatever the registry sent: the answer built
// from it has its five lines, each value on its own line, and dates the app can cut.
#include "registration.h"

#include <cstdlib>
#include <string_view>

namespace vade::server::fuzzing {

// Splices `input` into `text` at a place its first byte chooses, so that what a registry writes
// is tried both alone and among the labels and values a reader looks for.
inline std::string splice(std::string_view text, std::string_view input) {
    if (input.empty())
        return std::string(text);
    const std::size_t at = static_cast<unsigned char>(input[0]) % (text.size() + 1);
    std::string out(text.substr(0, at));
    out += input.substr(1);
    out += text.substr(at);
    return out;
}

inline void check_registration(const std::optional<Registration>& registration) {
    if (!registration)
        return;
    const std::string answer = render_whois_form("ornek.com", *registration);
    std::size_t lines = 1;
    for (const char c : answer) {
        lines += c == '\n';
        if (c == '\r' || c == '\0')
            std::abort();
    }
    // "2026-08-13" at least, and the app cuts ten characters after each date's label.
    if (lines != 5 || registration->created.size() < 10 || registration->expires.size() < 10 ||
        registration->registrar.find("Registry Expiry Date") != std::string::npos)
        std::abort();
}

} // namespace vade::server::fuzzing
