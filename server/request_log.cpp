#include "request_log.h"

#include <ctime>
#include <string>

namespace vade::server {
namespace {

std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace

void RequestLog::request(std::string_view command, std::string_view result,
                         std::chrono::steady_clock::duration duration) {
    const double ms = std::chrono::duration<double, std::milli>(duration).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.3fms", ms);
    std::string text = utc_now();
    text += " komut=";
    text += command.empty() ? std::string_view("-") : command;
    text += " result=";
    text += result;
    text += ' ';
    text += took;
    line(text);
}

void RequestLog::error(std::string_view what) {
    std::string text = utc_now();
    text += " error: ";
    text += what;
    line(text);
}

void RequestLog::line(std::string_view text) {
    if (out_ == nullptr)
        return;
    // One write for the whole line: standard error is unbuffered, and every request logs a line
    // while holding this lock, so each write more is one system call more on every request's path.
    std::string whole(text);
    whole.push_back('\n');
    std::lock_guard lock(mutex_);
    std::fwrite(whole.data(), 1, whole.size(), out_);
    std::fflush(out_);
}

} // namespace vade::server
