#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace vade::server {

// One line per request: time, command, result, duration. Callers pass only these; the form's
// fields (contact texts, owner keys, looked-up names) never reach the log.
//
// A request only appends its line to a buffer of its own thread's, under a lock that no other
// request thread takes; a thread of the log's own writes the buffers out every `flush_every`, at
// once for an error line or a full buffer, and when the log is destroyed. Lines of different
// threads may leave out of order within one flush. After kill -9 the lines of the last
// `flush_every` or so are lost; after SIGTERM none.
class RequestLog {
public:
    explicit RequestLog(std::FILE* out,
                        std::chrono::milliseconds flush_every = std::chrono::milliseconds(100));
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void request(std::string_view command, std::string_view result,
                 std::chrono::steady_clock::duration duration);
    // A server-side failure, with the storage's or the upstream's own message.
    void error(std::string_view what);
    // Writes every line logged so far before it returns.
    void flush();

private:
    // On a line of its own, so that threads on different buffers never share one.
    struct alignas(64) Buffer {
        std::mutex mutex;
        std::string lines;
    };
    static constexpr std::size_t buffer_count = 64;
    static constexpr std::size_t wake_at = 64 * 1024;    // bytes in one buffer: write them soon
    static constexpr std::size_t write_at = 1024 * 1024; // the writer cannot keep up: its caller writes

    Buffer& own_buffer();
    void append(std::string_view line, bool urgent);
    void write_out();
    void run();

    std::FILE* out_;
    std::chrono::milliseconds flush_every_;
    std::array<Buffer, buffer_count> buffers_;
    std::mutex write_mutex_; // one writer of `out_` at a time, and lines in the order taken
    std::mutex wake_mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

} // namespace vade::server
