#pragma once

// What a registration read from a registry must be, whatever the registry sent: the answer built
// from it starts with its three fixed lines and the dates the app cuts, each value on its own line;
// after them come only status lines of plain words, at most one deletion date, name server lines of
// host names, at most one DNSSEC line, and last a "Not
// Published:" line for each date the registry did not give, and only for those.
#include "registration.h"

#include <cstdlib>
#include <string_view>
#include <vector>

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

inline void require(bool condition) {
    if (!condition)
        std::abort();
}

// The app reads the ten characters after a date's label as yyyy-MM-dd and refuses a day the
// calendar does not have.
inline bool app_can_cut_date(std::string_view value) {
    if (value.size() < 10 || value[4] != '-' || value[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = 0; i < lengths[p]; ++i) {
            const char c = value[starts[p] + i];
            if (c < '0' || c > '9')
                return false;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    const int year = parts[0], month = parts[1], day = parts[2];
    if (month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Lower-case words with single blanks between them, as the app shows a status in plain words.
inline bool status_words_only(std::string_view value) {
    if (value.empty() || value.front() == ' ' || value.back() == ' ')
        return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ' ' ? value[i - 1] == ' ' : (c < 'a' || c > 'z'))
            return false;
    }
    return true;
}

// The value of `line` after `label`; aborts when the line has another label.
inline std::string_view value_after(std::string_view line, std::string_view label) {
    require(line.substr(0, label.size()) == label);
    return line.substr(label.size());
}

inline void check_registration(const std::optional<Registration>& registration) {
    if (!registration)
        return;
    const std::string answer = render_whois_form("ornek.com", *registration);
    std::vector<std::string_view> lines;
    std::string_view rest(answer);
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
        lines.push_back(rest.substr(0, end));
    lines.push_back(rest);
    for (const char c : answer)
        require(c != '\r' && c != '\0');

    require(lines.size() >= 3);
    require(lines[0] == "Domain Name: ORNEK.COM");
    // The app cuts the registrar up to the first "Registrar IANA ID:" and each date after the first
    // occurrence of its label, so no value may carry one of them.
    const std::string_view registrar = value_after(lines[1], "Registrar: ");
    for (const std::string_view label :
         {"Registrar:", "Registrar IANA ID:", "Creation Date:", "Registry Expiry Date", "Not Published:"})
        require(registrar.find(label) == std::string_view::npos);
    for (const char c : value_after(lines[2], "Registrar IANA ID: "))
        require(c >= '0' && c <= '9');
    std::size_t at = 3;
    if (!registration->created.empty())
        require(at < lines.size() && app_can_cut_date(value_after(lines[at++], "Creation Date: ")));
    if (!registration->expires.empty())
        require(at < lines.size() && app_can_cut_date(value_after(lines[at++], "Registry Expiry Date: ")));

    for (; at < lines.size() && lines[at].substr(0, 15) == "Domain Status: "; ++at)
        require(status_words_only(lines[at].substr(15)));
    if (at < lines.size() && lines[at].substr(0, 24) == "Registry Deletion Date: ")
        require(app_can_cut_date(value_after(lines[at++], "Registry Deletion Date: ")));
    for (; at < lines.size() && lines[at].substr(0, 13) == "Name Server: "; ++at) {
        const std::string_view host = lines[at].substr(13);
        require(!host.empty() && host == nameserver_name(host));
    }
    if (at < lines.size() && lines[at].substr(0, 8) == "DNSSEC: ") {
        const std::string_view dnssec = lines[at++].substr(8);
        require(dnssec == dnssec_signed || dnssec == dnssec_unsigned);
    }
    const auto not_published = [&](bool missing, std::string_view which) {
        if (missing)
            require(at < lines.size() && value_after(lines[at++], not_published_label) == which);
    };
    not_published(registration->expires.empty(), expiry_not_published);
    not_published(registration->created.empty(), creation_not_published);
    require(at == lines.size());
}

} // namespace vade::server::fuzzing
