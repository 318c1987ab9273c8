/*
 * Caps the lookups in progress: enter takes a free place or queues the start, and finish passes
 * its place on, leaving the count unchanged, or gives it back.
 */
#include "lookup_gate.h"

namespace vade::server {

void LookupGate::enter(std::function<void()> start) {
    {
        std::lock_guard lock(mutex_);
        if (running_ >= limit_) {
            waiting_.push_back(std::move(start));
            return;
        }
        ++running_;
    }
    start();
}

void LookupGate::finish() {
    std::function<void()> next;
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            --running_;
            return;
        }
        // The finished lookup's place goes to the next one.
        next = std::move(waiting_.front());
        waiting_.pop_front();
    }
    // Called with the mutex free, since the start may itself call finish.
    next();
}

} // namespace vade::server
