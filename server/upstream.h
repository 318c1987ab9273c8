#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace vade::server {

// Time and size limits of one query to a registry (or to IANA).
struct UpstreamLimits {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds total{8000};
    std::size_t max_bytes = 256 * 1024;
};

struct UpstreamReply {
    enum class Outcome { ok, unreachable, timed_out, too_large };
    Outcome outcome = Outcome::unreachable;
    int status = 0; // HTTP status; 0 for WHOIS
    std::string body;
};

// GET an http:// or https:// URL (certificates checked), no redirects followed.
UpstreamReply http_get(const std::string& url, const std::string& accept, const UpstreamLimits& limits);

// Sends "name\r\n" to a WHOIS server and reads its answer to the end.
UpstreamReply whois_query(const std::string& host, int port, const std::string& name,
                          const UpstreamLimits& limits);

} // namespace vade::server
