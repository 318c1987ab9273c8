/*
 * Collects log lines in memory and writes them to out_ in batches. request() and error() format a
 * line and hand it to append(), which puts it in the calling thread's buffer; run() empties all
 * buffers through write_out() on the writer thread. wake_mutex_ guards the flags that wake that
 * thread, and write_mutex_ lets one batch out at a time. With a null out_ no thread starts and no
 * line is kept.
 */
#include "request_log.h"

#include <atomic>
#include <charconv>
#include <ctime>

namespace vade::server {
namespace {

// "2026-01-31T12:00:00Z", made once a second per thread.
std::string_view utc_now() {
    // The time is formatted again only when the second changes; -1 makes a thread's first call do
    // it.
    thread_local std::time_t shown = -1;
    thread_local char text[32];
    thread_local std::size_t length = 0;
    const std::time_t now = std::time(nullptr);
    if (now != shown) {
        std::tm parts{};
        gmtime_r(&now, &parts);
        length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
        shown = now;
    }
    return {text, length};
}

} // namespace

RequestLog::RequestLog(std::FILE* out, std::chrono::milliseconds flush_every)
    : out_(out), flush_every_(flush_every) {
    if (out_ != nullptr)
        writer_ = std::thread([this] { run(); });
}

RequestLog::~RequestLog() {
    if (writer_.joinable()) {
        {
            std::lock_guard lock(wake_mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
    // Takes the lines that came after the writer's last round, so it has to follow the join.
    write_out();
}

void RequestLog::request(std::string_view command, std::string_view result,
                         std::chrono::steady_clock::duration duration) {
    if (out_ == nullptr)
        return;
    const double ms = std::chrono::duration<double, std::milli>(duration).count();
    char took[32];
    // Three decimals: 1234567 ns is 1.234567 ms and is written as "1.235".
    const auto end = std::to_chars(took, took + sizeof took, ms, std::chars_format::fixed, 3).ptr;
    char line[256];
    std::size_t length = 0;
    auto put = [&](std::string_view part) {
        // Cuts what does not fit: at most 255 bytes are filled, which leaves one for the line
        // feed.
        part = part.substr(0, sizeof line - 1 - length);
        part.copy(line + length, part.size());
        length += part.size();
    };
    put(utc_now());
    put(" komut=");
    put(command.empty() ? std::string_view("-") : command);
    put(" result=");
    put(result);
    put(" ");
    put(std::string_view(took, static_cast<std::size_t>(end - took)));
    put("ms");
    line[length++] = '\n';
    append({line, length}, false);
}

void RequestLog::error(std::string_view what) {
    if (out_ == nullptr)
        return;
    std::string text(utc_now());
    text += " error: ";
    text += what;
    text += '\n';
    append(text, true);
}

RequestLog::Buffer& RequestLog::own_buffer() {
    // Threads take buffers in the order they first log: the connection threads get one each.
    static std::atomic<std::size_t> next_thread{0};
    thread_local const std::size_t thread_index = next_thread++;
    // The 65th thread to log shares the first one's buffer, which is why the buffers still need a
    // lock.
    return buffers_[thread_index % buffer_count];
}

void RequestLog::append(std::string_view line, bool urgent) {
    Buffer& buffer = own_buffer();
    std::size_t held = 0;
    {
        std::lock_guard lock(buffer.mutex);
        buffer.lines.append(line);
        held = buffer.lines.size();
    }
    if (held >= write_at) {
        // Standard error blocks: wait for it as an unbuffered log would, instead of holding more.
        write_out();
        return;
    }
    // Wakes the writer once, on the line that crosses the mark: growing from 65500 to 65600 bytes
    // passes 65536 and wakes it, the next line does not.
    if (urgent || (held >= wake_at && held - line.size() < wake_at)) {
        {
            std::lock_guard lock(wake_mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }
}

void RequestLog::flush() {
    write_out();
}

void RequestLog::write_out() {
    // Taken before the buffers are emptied, so a flush() also waits for a batch already being
    // written.
    std::lock_guard write_lock(write_mutex_);
    std::string taken;
    for (Buffer& buffer : buffers_) {
        std::lock_guard lock(buffer.mutex);
        if (taken.empty())
            taken.swap(buffer.lines);
        else
            taken += buffer.lines;
        buffer.lines.clear();
    }
    if (out_ == nullptr || taken.empty())
        return;
    std::fwrite(taken.data(), 1, taken.size(), out_);
    std::fflush(out_);
}

void RequestLog::run() {
    std::unique_lock lock(wake_mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, flush_every_, [this] { return wanted_ || stopping_; });
        // Cleared before the lock is let go, so that a wake asked for during the write is seen in
        // the next round.
        wanted_ = false;
        lock.unlock();
        write_out();
        lock.lock();
    }
}

} // namespace vade::server
