#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace vade::server {

// Ends every registry exchange in progress at once, and every later one before it starts: a stop
// must not wait on a registry, whatever it is doing.
class UpstreamCancel {
public:
    void cancel();
    bool cancelled() const;

    // An exchange in progress, stopped by `stop` on cancel(); false when cancelled already.
    bool enter(std::uint64_t& id, std::function<void()> stop);
    void leave(std::uint64_t id);

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::uint64_t next_ = 0;
    std::map<std::uint64_t, std::function<void()>> running_;
};

// Time and size limits of one query to a registry (or to IANA). The deadline holds for the whole
// exchange, resolving, connect, header and body together, however slowly the bytes come.
struct UpstreamLimits {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds total{8000};
    std::size_t max_bytes = 256 * 1024; // the body, or a WHOIS answer
    std::size_t max_header_bytes = 16 * 1024;
    // The end of the lookup that the query is part of, when it comes before `total` runs out.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::shared_ptr<UpstreamCancel> cancel; // none: the exchange is never cut short
};

struct UpstreamReply {
    enum class Outcome { ok, unreachable, timed_out, too_large };
    Outcome outcome = Outcome::unreachable;
    int status = 0; // HTTP status; 0 for WHOIS
    std::string body;
};

} // namespace vade::server
