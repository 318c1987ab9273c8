#pragma once

#include "platform/clock.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/task.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Runs tasks on the app thread. Each `run()` resumes the tasks whose pause has run out or whose HTTP
// answer has arrived. Destroying the scheduler drops every unfinished task; answers that arrive later
// are ignored.
class Scheduler {
public:
    Scheduler(Clock& clock, Http& http, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the task up to its first wait and keeps it until it ends.
    void start(Task task);
    // Resumes what is due; true when anything was resumed.
    bool run();
    std::size_t unfinished() const { return tasks_.size(); }
    // Milliseconds until the earliest pause runs out (0 when one is due or an answer waits); none when
    // nothing is waited for by the clock.
    std::optional<qint64> due_in_ms() const;
    // Called when an HTTP answer arrives, so that the front end runs a frame for it.
    void on_answer(std::function<void()> wake) { inbox_->wake = std::move(wake); }

    struct PauseAwaiter {
        Scheduler& scheduler;
        qint64 due_ms;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) {
            scheduler.timers_.push_back({due_ms, waiting});
        }
        void await_resume() const noexcept {}
    };

    struct Reply {
        QString body;
    };
    struct PostAwaiter {
        Scheduler& scheduler;
        HttpRequest request;
        std::shared_ptr<Reply> reply = std::make_shared<Reply>();
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting);
        QString await_resume() { return std::move(reply->body); }
    };

    PauseAwaiter pause(double seconds);
    PostAwaiter post(HttpRequest request) { return PostAwaiter{*this, std::move(request)}; }

private:
    struct Timer {
        qint64 due_ms;
        std::coroutine_handle<> waiting;
    };
    // Shared with pending HTTP callbacks so that they can tell whether the scheduler still exists.
    struct Inbox {
        std::vector<std::coroutine_handle<>> ready;
        std::function<void()> wake;
    };

    void resume(std::coroutine_handle<> waiting);
    void reap();

    Clock& clock_;
    Http& http_;
    Log& log_;
    std::vector<Task> tasks_;
    std::vector<Timer> timers_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};

} // namespace platform
