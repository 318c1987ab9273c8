#include "platform/scheduler.h"

#include <algorithm>
#include <cmath>

namespace platform {

Scheduler::Scheduler(Clock& clock, Http& http, Log& log) : clock_(clock), http_(http), log_(log) {}

Scheduler::~Scheduler() = default;

void Scheduler::start(Task task) {
    Task::Handle handle = task.handle();
    tasks_.push_back(std::move(task));
    resume(handle);
    reap();
}

Scheduler::PauseAwaiter Scheduler::pause(double seconds) {
    const auto delay = static_cast<qint64>(std::llround(seconds * 1000.0));
    return PauseAwaiter{*this, clock_.monotonic_ms() + delay};
}

void Scheduler::PostAwaiter::await_suspend(std::coroutine_handle<> waiting) {
    std::weak_ptr<Scheduler::Inbox> inbox = scheduler.inbox_;
    scheduler.http_.post(request, [inbox, reply = reply, waiting](QString body) {
        if (auto alive = inbox.lock()) {
            reply->body = std::move(body);
            alive->ready.push_back(waiting);
            if (alive->wake)
                alive->wake();
        }
    });
}

std::optional<qint64> Scheduler::due_in_ms() const {
    if (!inbox_->ready.empty())
        return 0;
    if (timers_.empty())
        return std::nullopt;
    const auto earliest = std::min_element(
        timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) { return a.due_ms < b.due_ms; });
    return std::max<qint64>(0, earliest->due_ms - clock_.monotonic_ms());
}

bool Scheduler::run() {
    std::vector<std::coroutine_handle<>> due;
    const qint64 now = clock_.monotonic_ms();
    std::stable_sort(timers_.begin(), timers_.end(),
                     [](const Timer& a, const Timer& b) { return a.due_ms < b.due_ms; });
    auto first_later =
        std::find_if(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due_ms > now; });
    for (auto it = timers_.begin(); it != first_later; ++it)
        due.push_back(it->waiting);
    timers_.erase(timers_.begin(), first_later);

    due.insert(due.end(), inbox_->ready.begin(), inbox_->ready.end());
    inbox_->ready.clear();

    for (auto waiting : due)
        resume(waiting);
    reap();
    return !due.empty();
}

void Scheduler::resume(std::coroutine_handle<> waiting) {
    waiting.resume();
}

// Drops the tasks that have ended, logging the ones that ended by an error.
void Scheduler::reap() {
    std::erase_if(tasks_, [this](const Task& task) {
        if (!task.handle().done())
            return false;
        if (auto error = task.handle().promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                log_.error(QStringLiteral("A task ended with an error: ") + QString::fromUtf8(e.what()));
            } catch (...) {
                log_.error(QStringLiteral("A task ended with an unknown error"));
            }
        }
        return true;
    });
}

} // namespace platform
