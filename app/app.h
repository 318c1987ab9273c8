#pragma once

#include "app/screen.h"
#include "shell/process_context.h"

#include <functional>
#include <memory>
#include <optional>

// The app in one process: builds the screen, runs start-up, drives the frames and rebuilds the
// screen when the language setting was stored.
class App {
public:
    explicit App(ProcessContext& context);

    // Builds the first screen and runs its start-up (and the rebuild that a first run asks for).
    void start();
    // One frame; true when it did work that may ask for another (a rebuild, a task that went on).
    bool frame();
    // Milliseconds until a task's pause runs out or an answer waits; none when only input can wake it.
    std::optional<qint64> due_in_ms() { return screen_->scheduler().due_in_ms(); }
    // Milliseconds an idle app may sleep before it looks at the clock again.
    qint64 idle_sleep_ms() const;
    // Called when an HTTP answer arrives for any screen's task.
    void on_answer(std::function<void()> wake);
    // Runs the quit handler.
    void quit();

    Screen& screen() { return *screen_; }
    // Told of every new screen, so that a front end can render it, and of every screen about to be
    // destroyed, so that it lets go of it first.
    void on_screen_built(std::function<void(Screen&)> observer) { on_screen_built_ = std::move(observer); }
    void on_screen_closing(std::function<void(Screen&)> observer) {
        on_screen_closing_ = std::move(observer);
    }

private:
    void build();
    bool rebuild_if_asked();

    ProcessContext& context_;
    std::unique_ptr<Screen> screen_;
    std::function<void(Screen&)> on_screen_built_;
    std::function<void(Screen&)> on_screen_closing_;
    std::function<void()> on_answer_;
};
