#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vade::server {

struct CommandLine {
    std::string host = "127.0.0.1";
    int port = 8470;
    std::string data_dir = "vade-data";
    std::string storage = "sqlite"; // or a postgresql:// connection URL
    std::string rdap_bootstrap;     // a file in IANA's dns.json form; empty: the shipped copy
    std::string rdap_refresh_url = "https://data.iana.org/rdap/dns.json"; // "off": never fetch
    std::string whois_servers; // a file in the form of the shipped table; empty: the shipped one
    int whois_port = 43;
    std::chrono::milliseconds connect_timeout{3000};
    std::chrono::milliseconds upstream_timeout{8000};
    std::size_t threads = 64;
    std::size_t io_threads = 0;
    std::size_t max_connections = 16384;
    std::size_t max_connections_per_address = 1024;
    std::chrono::milliseconds lookup_budget{8000};
    double client_lookups_per_minute = 600;
    double client_writes_per_minute = 30;
    double registry_queries_per_minute = 120;
    std::chrono::milliseconds registry_wait{5000};
    std::chrono::seconds found_cache{3600}; // how long a found answer is kept; 0: never
    std::string client_address_header;
    std::size_t trusted_proxy_hops = 1;
    std::chrono::milliseconds list_recheck{200};
    std::string resolver = "recursive"; // "system", HOST[:PORT], or "off": offers are not proven
    std::vector<std::string> trust_anchors;
    std::size_t offers_per_key_per_day = 20;
    std::size_t offers_per_address_per_day = 50;
    std::size_t market_growth_per_day = 2000;
    std::chrono::hours proof_grace{72};
    std::chrono::hours proof_recheck{24};
};

struct ParsedCommandLine {
    std::optional<CommandLine> options; // empty: print `message` and exit
    std::string message;
    bool failed = false; // true when `message` describes an error, false for --help
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments);

std::string usage();

} // namespace vade::server
