#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace vade::server {

// At most `limit` lookups in progress at once; the others wait their turn in the order they came.
// A lookup waiting on a registry holds no thread, only its place here.
class LookupGate {
public:
    explicit LookupGate(std::size_t limit) : limit_(limit) {}

    // Runs `start` now, or when an earlier lookup finishes; each started lookup calls finish() once.
    void enter(std::function<void()> start);
    void finish();

private:
    std::mutex mutex_;
    std::size_t limit_;
    std::size_t running_ = 0;
    std::deque<std::function<void()>> waiting_;
};

} // namespace vade::server
