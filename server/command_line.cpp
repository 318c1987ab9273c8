/*
 * Turns the program's arguments into a `CommandLine`, or into a message and a failure flag. A
 * table maps each option name to a setter that parses the text, stores it and says whether it is
 * acceptable. The main loop splits name from value, finds the setter and stops at the first
 * problem, so options are returned only when every argument was accepted. Options not given keep
 * the defaults of the struct.
 */
#include "command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace vade::server {
namespace {

// Accepts a number only if it fills the whole text: "12x", " 12" and "+12" are refused, as is a
// value too large for the type. The final comparison turns away negative numbers and, for the
// `double` options, "nan". Zero passes, so a caller that needs a positive number has to test for
// it.
template <typename Number> bool parse_number(const std::string& text, Number& out) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

bool parse_listen(const std::string& text, CommandLine& out) {
    // The last colon separates the port, because an IPv6 host has colons of its own: "[::1]:8470"
    // gives host "::1" and port 8470. Text without a colon or without a host, such as ":8470", is
    // refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = text.substr(0, colon);
    // The brackets only mark where an IPv6 address ends, so they are dropped from the stored host.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    int port = 0;
    // An empty port fails in `parse_number`; port 0 is accepted here, unlike for `--whois-port`.
    if (!parse_number(text.substr(colon + 1), port) || port > 65535)
        return false;
    // Stored only after both halves have passed, so a refused address leaves host and port as they
    // were.
    out.host = host;
    out.port = port;
    return true;
}

// Refuses zero, so no option read through this can be switched off with 0; `--registry-wait-ms 0`
// is an error.
bool parse_millis(const std::string& text, std::chrono::milliseconds& out) {
    long long value = 0;
    if (!parse_number(text, value) || value == 0)
        return false;
    out = std::chrono::milliseconds(value);
    return true;
}

// `zero_allowed` separates a grace time, where 0 hours is a valid choice, from a repeat interval,
// which must be at least one hour.
bool parse_hours(const std::string& text, std::chrono::hours& out, bool zero_allowed) {
    long long value = 0;
    if (!parse_number(text, value) || (value == 0 && !zero_allowed))
        return false;
    out = std::chrono::hours(value);
    return true;
}

} // namespace

// The names and defaults in this text are written by hand: a change to a setter below or to a
// default in `CommandLine` has to be made here too.
std::string usage() {
    return R"(Usage: vade-server [options]
  --listen HOST:PORT                address to serve on (default 127.0.0.1:8470)
  --data-dir DIR                    folder of the SQLite database and caches (default vade-data)
  --storage sqlite|postgresql://... where the market is kept (default sqlite)
  --rdap-bootstrap FILE             RDAP bootstrap in IANA's dns.json form (default: shipped copy)
  --rdap-refresh URL|off            where a fresh bootstrap is fetched daily
                                    (default https://data.iana.org/rdap/dns.json)
  --whois-servers FILE              WHOIS server table (default: shipped copy)
  --whois-port N                    port of the WHOIS servers (default 43)
  --connect-timeout-ms N            time limit to connect to a registry (default 3000)
  --upstream-timeout-ms N           time limit of one registry query (default 8000)
  --lookup-budget-ms N              time limit of one lookup, all queries and waits included,
                                    inside the app's 10 s (default 8000)
  --threads N                       lookups in progress at once (default 64)
  --io-threads N                    threads that serve the connections (default: one per processor)
  --max-connections N               open connections (default 16384, within the descriptor
                                    limit); when full, the connection longest without a request
                                    gives its slot up, and a new one gets 503 only if none can
  --max-connections-per-address N   per client address or IPv6 /64, 0 for no cap (default 1024;
                                    none with --client-address-header)
  --client-lookups-per-minute N     per client address, 0 for no limit (default 600)
  --client-writes-per-minute N      market offers and withdrawals per client (default 30)
  --registry-queries-per-minute N   towards each registry server, shared fairly between
                                    clients (default 120)
  --registry-wait-ms N              how long a lookup waits for its turn at a busy registry
                                    before it answers "hata" (default 5000)
  --found-cache-seconds N           how long a found lookup answer is kept, 0 for not at all
                                    (default 3600)
  --client-address-header NAME      header with the client's address, behind a proxy
  --trusted-proxy-hops N            proxies that append to that header; the Nth entry from the
                                    right is the client's (default 1)
  --list-recheck-ms N               how long the rendered market list is served before the
                                    database is asked for changes by other instances (default 200)
  --resolver recursive|system|HOST[:PORT]|off
                                    how the TXT record that proves an offer's holder is looked
                                    up: from the root, through /etc/resolv.conf, through that
                                    server, or not at all (offers then listed as not proven)
                                    (default recursive)
  --trust-anchor FILE               DNSSEC trust anchor (DS or DNSKEY records), repeatable
                                    (default: the root zone's key)
  --offers-per-key-per-day N        offers stored per owner key in 24 hours, 0 for no limit
                                    (default 20)
  --offers-per-address-per-day N    offers stored per client address in 24 hours (default 50)
  --market-growth-per-day N         offers stored in all in 24 hours (default 2000)
  --proof-grace-hours N             how long an offer whose record has gone stays listed
                                    (default 72)
  --proof-recheck-hours N           how often every offer's record is looked up again (default 24)
  --help                            this text
)";
}

// Arguments are handled from left to right, so a repeated option overwrites its earlier value,
// except `--trust-anchor`, which collects them.
ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments) {
    CommandLine out;
    using Setter = std::function<bool(const std::string&)>;
    // The setters hold `out` by reference and may write before they judge, as in `!(out.data_dir =
    // v).empty()`, which assigns and then refuses an empty text. A refused value can thus remain
    // in `out`, but the error return leaves `out` behind.
    const std::map<std::string, Setter> setters = {
        {"--listen", [&](const std::string& v) { return parse_listen(v, out); }},
        {"--data-dir", [&](const std::string& v) { return !(out.data_dir = v).empty(); }},
        {"--storage",
         [&](const std::string& v) {
             // Only the word or the URL's scheme is tested; whether the rest of a connection URL
             // works is not found out here.
             out.storage = v;
             return v == "sqlite" || v.starts_with("postgresql://") || v.starts_with("postgres://");
         }},
        {"--rdap-bootstrap", [&](const std::string& v) { return !(out.rdap_bootstrap = v).empty(); }},
        {"--rdap-refresh", [&](const std::string& v) { return !(out.rdap_refresh_url = v).empty(); }},
        {"--whois-servers", [&](const std::string& v) { return !(out.whois_servers = v).empty(); }},
        {"--whois-port",
         [&](const std::string& v) {
             return parse_number(v, out.whois_port) && out.whois_port > 0 && out.whois_port <= 65535;
         }},
        {"--connect-timeout-ms", [&](const std::string& v) { return parse_millis(v, out.connect_timeout); }},
        {"--upstream-timeout-ms",
         [&](const std::string& v) { return parse_millis(v, out.upstream_timeout); }},
        {"--threads", [&](const std::string& v) { return parse_number(v, out.threads) && out.threads > 0; }},
        {"--io-threads",
         [&](const std::string& v) { return parse_number(v, out.io_threads) && out.io_threads > 0; }},
        {"--max-connections",
         [&](const std::string& v) {
             // At least one connection is required, whereas the cap per address takes 0, which
             // means no cap.
             return parse_number(v, out.max_connections) && out.max_connections > 0;
         }},
        {"--max-connections-per-address",
         [&](const std::string& v) { return parse_number(v, out.max_connections_per_address); }},
        {"--lookup-budget-ms",
         [&](const std::string& v) {
             return parse_millis(v, out.lookup_budget) && out.lookup_budget.count() > 0;
         }},
        {"--client-lookups-per-minute",
         [&](const std::string& v) { return parse_number(v, out.client_lookups_per_minute); }},
        {"--client-writes-per-minute",
         [&](const std::string& v) { return parse_number(v, out.client_writes_per_minute); }},
        {"--registry-queries-per-minute",
         [&](const std::string& v) { return parse_number(v, out.registry_queries_per_minute); }},
        {"--registry-wait-ms", [&](const std::string& v) { return parse_millis(v, out.registry_wait); }},
        {"--found-cache-seconds",
         [&](const std::string& v) {
             // Parsed here rather than with `parse_millis` because the unit is seconds and 0 is
             // valid: it turns the keeping of found answers off.
             long long seconds = 0;
             if (!parse_number(v, seconds))
                 return false;
             out.found_cache = std::chrono::seconds(seconds);
             return true;
         }},
        {"--client-address-header",
         [&](const std::string& v) { return !(out.client_address_header = v).empty(); }},
        {"--trusted-proxy-hops",
         [&](const std::string& v) {
             // The count begins at 1, the rightmost entry of the header, so 0 would point at no
             // entry.
             return parse_number(v, out.trusted_proxy_hops) && out.trusted_proxy_hops > 0;
         }},
        {"--list-recheck-ms", [&](const std::string& v) { return parse_millis(v, out.list_recheck); }},
        {"--resolver", [&](const std::string& v) { return !(out.resolver = v).empty(); }},
        {"--trust-anchor",
         [&](const std::string& v) {
             // Appends instead of assigning, so each use of the option adds one more file.
             out.trust_anchors.push_back(v);
             return !v.empty();
         }},
        {"--offers-per-key-per-day",
         [&](const std::string& v) { return parse_number(v, out.offers_per_key_per_day); }},
        {"--offers-per-address-per-day",
         [&](const std::string& v) { return parse_number(v, out.offers_per_address_per_day); }},
        {"--market-growth-per-day",
         [&](const std::string& v) { return parse_number(v, out.market_growth_per_day); }},
        {"--proof-grace-hours", [&](const std::string& v) { return parse_hours(v, out.proof_grace, true); }},
        {"--proof-recheck-hours",
         [&](const std::string& v) { return parse_hours(v, out.proof_recheck, false); }},
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        // Help counts only where the loop reaches it: an error in an earlier argument is reported
        // first, and in `--data-dir --help` the second word is taken as the folder.
        if (name == "--help" || name == "-h")
            return {std::nullopt, usage(), false};
        std::optional<std::string> value;
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Names must match exactly, case included; shortened forms are unknown options.
        const auto setter = setters.find(name);
        if (setter == setters.end()) {
            return {std::nullopt, "unknown option " + name + "\n" + usage(), true};
        }
        if (!value) {
            if (i + 1 >= arguments.size())
                return {std::nullopt, name + " needs a value\n", true};
            // Takes the next argument whatever it looks like, even one that begins with dashes,
            // and moves the index on so that it is not read as an option.
            value = arguments[++i];
        }
        // The message names the option but not its value, so a password inside a storage URL is
        // not printed.
        if (!setter->second(*value)) {
            return {std::nullopt, "invalid value for " + name + "\n", true};
        }
    }
    // Reached with no arguments as well, which gives the defaults unchanged.
    return {out, {}, false};
}

} // namespace vade::server
