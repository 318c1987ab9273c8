#pragma once

// What a registration read from a registry must be, whatever the registry sent: the answer built
// from it has its own lines only, each value on its own line, and each date either one the app can
// cut or named as not published.
#include "registration.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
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
    static constexpr std::string_view labels[] = {
        "Domain Name: ",          "Registrar: ",     "Registrar IANA ID: ",      "Creation Date: ",
        "Registry Expiry Date: ", "Domain Status: ", "Registry Deletion Date: ", "Not Published: "};
    std::size_t start = 0;
    std::size_t line = 0;
    bool not_published[2] = {false, false}; // expiry, creation
    while (start <= answer.size()) {
        const std::size_t end = std::min(answer.find('\n', start), answer.size());
        const std::string_view text = std::string_view(answer).substr(start, end - start);
        if (text.find('\r') != text.npos || text.find('\0') != text.npos)
            std::abort();
        // The first three lines are fixed; every line is one of the answer's own.
        std::size_t which = std::size(labels);
        for (std::size_t k = 0; k < std::size(labels); ++k) {
            if (text.starts_with(labels[k]) && which == std::size(labels))
                which = k;
        }
        if (which == std::size(labels) || (line < 3 && which != line))
            std::abort();
        if (which == 7) {
            const std::string_view value = text.substr(labels[7].size());
            not_published[0] = not_published[0] || value == expiry_not_published;
            not_published[1] = not_published[1] || value == creation_not_published;
        }
        ++line;
        start = end + 1;
    }
    // A date is either published with its ten characters for the app to cut, or said to be missing.
    const auto date_ok = [](const std::string& date, bool missing) {
        return date.empty() ? missing : date.size() >= 10 && !missing;
    };
    if (!date_ok(registration->expires, not_published[0]) ||
        !date_ok(registration->created, not_published[1]) ||
        registration->registrar.find("Registry Expiry Date") != std::string::npos)
        std::abort();
}

} // namespace vade::server::fuzzing
