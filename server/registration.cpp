/*
 * Turns a registry's WHOIS text into a verdict and a Registration, and writes a Registration out
 * as the fixed lines the app reads. read_whois splits the text into label and value pairs, picks
 * the dates and the registrar by order of label preference, and passes what it finds through a
 * cleaning function before storing it. A text without dates is judged by its statuses, its labels
 * and the phrases in it. render_whois_form runs statuses, name servers, signing and the deletion
 * date through their cleaning functions again, so those have to accept their own output unchanged.
 */
#include "registration.h"

#include "domain_name.h"
#include "registration_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>
#include <sstream>
#include <vector>

namespace vade::server {
namespace {

// Lengths are in bytes, so a registrar name in a non-Latin script reaches the limit with fewer
// characters. Text over a length limit is refused, never cut short; list entries beyond a count
// limit are dropped and the earlier ones stay.
constexpr std::size_t max_registrar_length = 200;
constexpr std::size_t max_status_length = 48;
constexpr std::size_t max_statuses = 12;
constexpr std::size_t max_nameservers = 13;
constexpr std::size_t max_host_length = 253;

// The cast to unsigned char matters: WHOIS text holds bytes above 0x7F, and std::tolower has
// undefined behaviour for a negative char.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A day the calendar has: the app refuses "2030-02-31", and a registered name would read as free.
bool valid_date(int year, int month, int day) {
    // Also refuses year 0 and month 0, the values iso_timestamp is left with when no pattern or
    // month name matched. The month has to be checked here, before it becomes an index into days.
    if (year < 1985 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2028 is a leap year, 2100 is not (divisible by 100 but not by 400), and 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

// Expects a date valid_date has accepted: with a four-digit year the result is always 20
// characters, which fits the buffer. The time is midnight UTC because the source format's time of
// day, if any, has not been read.
std::string format_date(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00Z", year, month, day);
    return text;
}

// WHOIS labels, lower case, in order of preference for each value.
const std::array<const char*, 10> expiry_labels = {"registry expiry date",
                                                   "registrar registration expiration date",
                                                   "expiry date",
                                                   "expiration date",
                                                   "expiration time",
                                                   "paid-till",
                                                   "expires on",
                                                   "expire date",
                                                   "expires",
                                                   "\u6709\u52b9\u671f\u9650"}; // .jp's own wording
const std::array<const char*, 10> creation_labels = {"creation date",   "created on",
                                                     "registered on",   "registration time",
                                                     "created",         "registration date",
                                                     "registered date", "domain created",
                                                     "registered",      "\u767b\u9332\u5e74\u6708\u65e5"};
// Labels are compared whole, so "registrar iana id" or "registrar url" is never taken for the
// registrar's name.
const std::array<const char*, 3> registrar_labels = {"registrar", "sponsoring registrar", "registrar name"};

// Lines that show a name in use where the registry publishes no dates (.de, .nl, .eu, .at).
const std::array<const char*, 12> in_use_labels = {
    "status",      "domain status", "state",      "nserver", "name server", "name servers",
    "nameservers", "nameserver",    "registrant", "holder",  "registrar",   "sponsoring registrar"};
// A status that says the name is there to be registered.
const std::array<const char*, 5> free_statuses = {"free", "available", "not registered", "no object found",
                                                  "not found"};
// Notices that say nothing about the name: asked too often, or the registry is in trouble.
const std::array<const char*, 12> refusal_phrases = {
    "exceeded",  "rate limit",  "query limit",        "too many", "try again", "quota",
    "slow down", "temporarily", "connection refused", "error:",   "blocked",   "denied"};
// How registries word a name that is not registered.
const std::array<const char*, 16> free_phrases = {"no match",
                                                  "not found",
                                                  "no entries found",
                                                  "no data found",
                                                  "not registered",
                                                  "no object found",
                                                  "nothing found",
                                                  "is free",
                                                  "is available",
                                                  "available for registration",
                                                  "no such domain",
                                                  "does not exist",
                                                  "not been registered",
                                                  "no information available",
                                                  "domain unknown",
                                                  "object_not_found"};

// Owns copies of both parts, so the list whois_lines returns does not depend on the raw lines it
// was cut from.
struct WhoisLine {
    std::string label; // lower case, without the colon
    std::string value;
};

// "[Expires on]   2026/01/31", as .jp writes its labels, with or without a "a. " before it.
std::optional<WhoisLine> bracketed_line(std::string_view line) {
    // Drops a list mark such as "a. " so that the bracket comes first. Only this function's own
    // view changes: if no bracket follows, the caller still parses the full line for a colon.
    if (line.size() > 3 && line[0] >= 'a' && line[0] <= 'z' && line[1] == '.' && line[2] == ' ')
        line = trim_blanks(line.substr(3));
    const std::size_t close = line.find(']');
    // A close of 1 would be "[]", an empty label. For "[Expires on] 2026/01/31" close is 11, so
    // the label is the 10 characters from index 1, "expires on" once lowered.
    if (!line.starts_with('[') || close == std::string_view::npos || close < 2 || close > 60)
        return std::nullopt;
    return WhoisLine{lower(trim_blanks(line.substr(1, close - 1))),
                     std::string(trim_blanks(line.substr(close + 1)))};
}

// "Label: value" lines; a label with an empty value takes the next indented line as its value
// (as in .uk's "Registrar:\n        Name [Tag = X]").
std::vector<WhoisLine> whois_lines(std::string_view text) {
    // Lines are kept untrimmed at first, because the leading blank or tab is what shows that a
    // line continues the label above it.
    std::vector<std::string> raw;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        raw.push_back(std::move(line));
    }
    std::vector<WhoisLine> lines;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::string_view line = trim_blanks(raw[i]);
        // Registry remarks and the ">>> Last update ..." footer may contain colons and would
        // otherwise become labels. verdict_without_dates still sees them, since it searches the
        // whole text for phrases.
        if (line.starts_with('%') || line.starts_with('#') || line.starts_with('>'))
            continue;
        // Tried before the colon split, because a bracketed line may have a colon inside its
        // value, as in a time of day.
        if (auto bracketed = bracketed_line(line)) {
            lines.push_back(std::move(*bracketed));
            continue;
        }
        // The first colon splits the line, so later ones, such as those in "04:00:00", stay in the
        // value. A colon beyond position 60 is taken as part of running prose, not as the end of a
        // label.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon > 60)
            continue;
        WhoisLine entry{lower(trim_blanks(line.substr(0, colon))),
                        std::string(trim_blanks(line.substr(colon + 1)))};
        const bool indented_next =
            i + 1 < raw.size() && !raw[i + 1].empty() && (raw[i + 1][0] == ' ' || raw[i + 1][0] == '\t');
        // The index does not move on, so the next line is also parsed in its own right and yields
        // a second entry if it has a colon. A next line of blanks only leaves the value empty, and
        // first_value then skips it.
        if (entry.value.empty() && indented_next) {
            std::string_view next = trim_blanks(raw[i + 1]);
            // .eu's "Registrar:\n        Name: EURid vzw".
            if (lower(next.substr(0, 5)) == "name:")
                next = trim_blanks(next.substr(5));
            entry.value = std::string(next);
        }
        lines.push_back(std::move(entry));
    }
    return lines;
}

template <std::size_t N>
std::optional<std::string> first_value(const std::vector<WhoisLine>& lines,
                                       const std::array<const char*, N>& labels) {
    // Labels form the outer loop, so preference beats position: with "expires: ..." on the first
    // line and "Registry Expiry Date: ..." on the last, the latter wins. Among lines with the same
    // label the first non-empty one counts.
    for (const char* label : labels) {
        for (const auto& line : lines) {
            if (line.label == label && !line.value.empty())
                return line.value;
        }
    }
    return std::nullopt;
}

// A value written all in capitals ("ACTIVE") is a word, not a run of camel-case humps.
std::string status_of(std::string_view raw) {
    // Without this test status_words would put a blank before every capital and turn "ACTIVE" into
    // "a c t i v e". One lower-case letter is enough to keep the text as it is, so "clientHold"
    // still splits into "client hold".
    const bool has_lower = std::ranges::any_of(raw, [](char c) { return c >= 'a' && c <= 'z'; });
    return status_words(has_lower ? std::string(raw) : lower(raw));
}

// These labels also stand in in_use_labels. A new spelling added only here would have its hosts
// read, but would not make a text without dates count as registered.
const std::array<const char*, 5> nameserver_labels = {"name server", "nserver", "nameserver", "name servers",
                                                      "nameservers"};

} // namespace

// One line of registrar name that cannot disturb the app's cutting: no line breaks or other
// control characters, and none of the labels it reads inside it. Characters that turn the text's
// direction are dropped rather than refused, so that a registered name never reads as free.
std::optional<std::string> clean_registrar(std::string_view raw) {
    std::string out;
    for (const char c : raw) {
        // Replacing single bytes cannot damage valid UTF-8, because the bytes of a multi-byte
        // character are all 0x80 or higher.
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7F ? ' ' : c);
    }
    const auto points = decode_utf8(out);
    if (!points)
        return std::nullopt;
    // Length and labels are tested after this step: dropping a direction character can join two
    // halves into a label that was not there before. A name of nothing but blanks comes out as an
    // empty string, which is not a refusal.
    out = std::string(trim_blanks(without_direction_controls(*points)));
    if (out.size() > max_registrar_length)
        return std::nullopt;
    for (const char* label :
         {"Registrar:", "Registrar IANA ID:", "Creation Date:", "Registry Expiry Date", "Not Published:"}) {
        if (out.find(label) != std::string::npos)
            return std::nullopt;
    }
    return out;
}

// Unlike a bad registrar name, a bad ID does not spoil the reading: it becomes empty and the rest
// of the registration stands.
std::string clean_iana_id(std::string_view raw) {
    const auto trimmed = trim_blanks(raw);
    if (trimmed.empty() || trimmed.size() > 10)
        return {};
    for (const char c : trimmed) {
        if (c < '0' || c > '9')
            return {};
    }
    return std::string(trimmed);
}

void add_status(std::vector<std::string>& statuses, std::string_view raw) {
    // Duplicates are compared after conversion, so "clientHold" and "client hold" make one entry.
    std::string words = status_of(raw);
    if (words.empty() || statuses.size() >= max_statuses)
        return;
    for (const auto& known : statuses) {
        if (known == words)
            return;
    }
    statuses.push_back(std::move(words));
}

void add_nameserver(std::vector<std::string>& nameservers, std::string_view raw) {
    // Converted first, so that "NS1.EXAMPLE.NET." and "ns1.example.net" count as the same host.
    // Appending keeps the registry's order.
    std::string name = nameserver_name(raw);
    if (name.empty() || nameservers.size() >= max_nameservers ||
        std::ranges::find(nameservers, name) != nameservers.end())
        return;
    nameservers.push_back(std::move(name));
}

std::string nameserver_name(std::string_view raw) {
    std::string_view host = trim_blanks(raw);
    // WHOIS may follow the host with its addresses.
    if (const std::size_t blank = host.find_first_of(" \t"); blank != std::string_view::npos)
        host = host.substr(0, blank);
    if (host.ends_with('.'))
        host.remove_suffix(1);
    // The trailing dot is gone by now, so "localhost." has no dot left and is refused as a single
    // label.
    if (host.empty() || host.size() > max_host_length || host.find('.') == std::string_view::npos)
        return {};
    std::string out;
    // Starting as if after a dot makes a leading hyphen or dot fail the same test as one at the
    // start of an inner label.
    char previous = '.';
    for (const char c : host) {
        const char l = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const bool letter = (l >= 'a' && l <= 'z') || (l >= '0' && l <= '9');
        // Only letters, digits and inner hyphens between dots: nothing that could be a label.
        if (!letter && !(l == '-' && previous != '.') && !(l == '.' && previous != '.' && previous != '-'))
            return {};
        out.push_back(l);
        previous = l;
    }
    // The loop notices a hyphen before a dot only when it meets the dot, so a hyphen at the very
    // end needs its own test.
    if (previous == '-')
        return {};
    return out;
}

std::string dnssec_words(std::string_view raw) {
    // The whole value is compared, not a part of it: "unsigned" contains "signed" and would
    // otherwise match the first list.
    const std::string value = lower(trim_blanks(raw));
    for (const char* yes : {"signed", "signeddelegation", "signed delegation", "yes", "true", "active"})
        if (value == yes)
            return std::string(dnssec_signed);
    for (const char* no : {"unsigned", "unsigned delegation", "no", "false", "inactive"})
        if (value == no)
            return std::string(dnssec_unsigned);
    return {};
}

std::string status_words(std::string_view raw) {
    // With a link after the code, the search for a blank runs backwards from "://" and cuts just
    // before the link. If there is no blank, the text stays whole and its colon makes the loop
    // below refuse it.
    std::string_view code = trim_blanks(raw);
    // WHOIS follows the code with a link to its explanation.
    if (const std::size_t link = code.find("://"); link != std::string_view::npos)
        code = trim_blanks(code.substr(0, code.rfind(' ', link)));
    std::string out;
    for (const char c : code) {
        if (c >= 'A' && c <= 'Z') {
            // No blank is added at the start or after another, so "Not Registered" becomes "not
            // registered" with a single blank, and "pendingDelete" becomes "pending delete".
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (c >= 'a' && c <= 'z') {
            out.push_back(c);
        } else if (c == ' ' || c == '_' || c == '-') {
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
        } else {
            return {}; // digits, punctuation, line breaks: no status value
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (out.size() > max_status_length)
        return {};
    return out;
}

std::optional<std::string> iso_timestamp(std::string_view date) {
    const std::string text(trim_blanks(date));
    // Static, so each pattern is compiled once, on first use. This one has to be tried first: ymd
    // matches the same text too, and would replace the time of day with midnight.
    static const std::regex iso_full(
        R"(^(\d{4})-(\d{2})-(\d{2})T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:?\d{2})?)");
    static const std::regex ymd(R"(^(\d{4})[-./](\d{2})[-./](\d{2})(?![0-9]))");
    // Numeric dates with the year last are read day first: "05/06/2026" is 5 June. "08/13/2026"
    // gives month 13 and is refused, not swapped. The lookahead stops a longer run of digits from
    // passing as a year.
    static const std::regex dmy(R"(^(\d{2})[-./](\d{2})[-./](\d{4})(?![0-9]))");
    static const std::regex d_mon_y(R"(^(\d{1,2})[- ]([A-Za-z]{3})[a-z]*[- ](\d{4})(?![0-9]))");
    std::smatch m;
    if (std::regex_search(text, m, iso_full)) {
        if (!valid_date(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])))
            return std::nullopt;
        // Returns only the matched part, so a remark after the time stamp is dropped, while
        // fraction and zone stay as written.
        return m.str(0);
    }
    int year = 0, month = 0, day = 0;
    if (std::regex_search(text, m, ymd)) {
        year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
    } else if (std::regex_search(text, m, dmy)) {
        day = std::stoi(m[1]), month = std::stoi(m[2]), year = std::stoi(m[3]);
    } else if (std::regex_search(text, m, d_mon_y)) {
        static constexpr std::array<const char*, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
        // The pattern keeps three letters and skips the rest, so "1 January 2027" gives "jan" and
        // month 1. Letters that name no month leave month at 0, which valid_date refuses.
        const std::string mon = lower(m.str(2));
        for (std::size_t i = 0; i < months.size(); ++i) {
            if (mon == months[i])
                month = static_cast<int>(i) + 1;
        }
        day = std::stoi(m[1]), year = std::stoi(m[3]);
    }
    if (!valid_date(year, month, day))
        return std::nullopt;
    return format_date(year, month, day);
}

namespace {

// Finds a phrase anywhere, even inside a longer word. The phrases are lower case, so the text must
// be lowered first.
template <std::size_t N> bool has_any(std::string_view text, const std::array<const char*, N>& phrases) {
    return std::ranges::any_of(phrases, [&](const char* phrase) { return text.find(phrase) != text.npos; });
}

bool is_free_status(const std::string& value) {
    // The whole status must match: a substring search would take "not available" for "available".
    const std::string words = status_of(value);
    return std::ranges::any_of(free_statuses, [&](const char* status) { return words == status; });
}

// The verdict of a text that publishes no date.
WhoisVerdict verdict_without_dates(std::string_view text, const std::vector<WhoisLine>& lines) {
    bool in_use = false;
    for (const auto& line : lines) {
        const bool status = line.label == "status" || line.label == "domain status" || line.label == "state";
        // One such status settles the matter, even after lines that set in_use: a registry may
        // print "Status: free" under other filled-in labels.
        if (status && is_free_status(line.value))
            return WhoisVerdict::free;
        in_use = in_use ||
                 (!line.value.empty() && std::ranges::find(in_use_labels, line.label) != in_use_labels.end());
    }
    const std::string lowered = lower(text);
    // Before anything else: a notice must never read as "not registered", nor be cached as an answer.
    if (has_any(lowered, refusal_phrases))
        return WhoisVerdict::unknown;
    // Tested before the free phrases, since the terms printed under a registered name may well
    // contain words such as "not found".
    if (in_use)
        return WhoisVerdict::registered;
    return has_any(lowered, free_phrases) ? WhoisVerdict::free : WhoisVerdict::unknown;
}

} // namespace

WhoisReading read_whois(std::string_view text) {
    const auto lines = whois_lines(text);
    const auto expires = first_value(lines, expiry_labels);
    const auto created = first_value(lines, creation_labels);
    WhoisReading reading;
    // One date is enough to show a registration, and the phrase tests are then skipped. A word
    // like "denied" in the registry's terms therefore cannot turn a dated answer into unknown.
    if (!expires && !created) {
        reading.verdict = verdict_without_dates(text, lines);
        if (reading.verdict != WhoisVerdict::registered)
            return reading;
    }
    Registration& result = reading.registration;
    // A date the registry gives must be read: one that cannot be is no answer, never "not published".
    if (expires) {
        const auto iso = iso_timestamp(*expires);
        // The empty reading returned here has the verdict unknown; nothing gathered so far is
        // passed on.
        if (!iso)
            return {};
        result.expires = *iso;
    }
    if (created) {
        const auto iso = iso_timestamp(*created);
        if (!iso)
            return {};
        result.created = *iso;
    }
    if (const auto registrar = first_value(lines, registrar_labels)) {
        auto name = clean_registrar(*registrar);
        // A name that clean_registrar refuses also makes the whole reading unknown, whereas a text
        // with no registrar line goes on with an empty name.
        if (!name)
            return {};
        result.registrar = std::move(*name);
    }
    for (const auto& line : lines) {
        // The first line with this label decides, even when its value turns out not to be a
        // number.
        if (line.label == "registrar iana id") {
            result.iana_id = clean_iana_id(line.value);
            break;
        }
    }
    for (const auto& line : lines) {
        // A plain "status" line counts only when the registry gave no expiry, so this loop has to
        // run after result.expires is set.
        if (line.label == "domain status" || (result.expires.empty() && line.label == "status"))
            add_status(result.statuses, line.value);
    }
    for (const auto& line : lines) {
        // An unrecognised "dnssec" value leaves the field empty, so a later line may still fill
        // it; the first recognised one stays.
        if (std::ranges::find(nameserver_labels, line.label) != nameserver_labels.end())
            add_nameserver(result.nameservers, line.value);
        else if (line.label == "dnssec" && result.dnssec.empty())
            result.dnssec = dnssec_words(line.value);
    }
    reading.verdict = WhoisVerdict::registered;
    return reading;
}

// Registrar, ID, creation and expiry dates are written as they stand, so the caller must have put
// them through clean_registrar, clean_iana_id and iso_timestamp before. A line break in one of
// them would add a line to the form.
std::string render_whois_form(std::string_view name, const Registration& registration) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string out;
    out += "Domain Name: " + upper + "\n";
    out += "Registrar: " + registration.registrar + "\n";
    // Ends without a line break. Each later line brings its own in front, so the text never ends
    // in one, whichever optional lines are left out.
    out += "Registrar IANA ID: " + registration.iana_id;
    if (!registration.created.empty())
        out += "\nCreation Date: " + registration.created;
    if (!registration.expires.empty())
        out += "\nRegistry Expiry Date: " + registration.expires;
    for (const auto& status : registration.statuses) {
        // Only words reach the answer: a value can never carry a label of the lines above.
        const std::string words = status_words(status);
        if (!words.empty())
            out += "\nDomain Status: " + words;
    }
    // An empty deletes matches no pattern and yields no line, and a full time stamp comes back
    // unchanged.
    if (const auto deletes = iso_timestamp(registration.deletes))
        out += "\nRegistry Deletion Date: " + *deletes;
    for (const auto& nameserver : registration.nameservers) {
        const std::string host = nameserver_name(nameserver);
        if (!host.empty())
            out += "\nName Server: " + host;
    }
    if (const std::string dnssec = dnssec_words(registration.dnssec); !dnssec.empty())
        out += "\nDNSSEC: " + dnssec;
    if (registration.expires.empty())
        out += "\n" + std::string(not_published_label) + std::string(expiry_not_published);
    if (registration.created.empty())
        out += "\n" + std::string(not_published_label) + std::string(creation_not_published);
    return out;
}

} // namespace vade::server
