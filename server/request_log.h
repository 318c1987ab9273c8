#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace vade::server {

// One line per request: time, command, result, duration. Callers pass only these; the form's
// fields (contact texts, owner keys, looked-up names) never reach the log.
class RequestLog {
public:
    explicit RequestLog(std::FILE* out) : out_(out) {}

    void request(std::string_view command, std::string_view result,
                 std::chrono::steady_clock::duration duration);
    // A server-side failure, with the storage's or the upstream's own message.
    void error(std::string_view what);

private:
    void line(std::string_view text);

    std::FILE* out_;
    std::mutex mutex_;
};

} // namespace vade::server
