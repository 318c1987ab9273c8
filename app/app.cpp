#include "app/app.h"

App::App(ProcessContext& context) : context_(context) {}

void App::start() {
    build();
    rebuild_if_asked();
}

void App::build() {
    context_.rebuild_requested = false;
    if (screen_ && on_screen_closing_)
        on_screen_closing_(*screen_);
    screen_.reset(); // the old screen's rows and tasks go first
    screen_ = std::make_unique<Screen>(context_);
    screen_->scheduler().on_answer(on_answer_);
    if (on_screen_built_)
        on_screen_built_(*screen_);
    screen_->start_up();
}

void App::on_answer(std::function<void()> wake) {
    on_answer_ = std::move(wake);
    if (screen_)
        screen_->scheduler().on_answer(on_answer_);
}

// Start-up, a handler or a frame may have stored the language; rebuild once it has run to its end.
bool App::rebuild_if_asked() {
    if (!context_.rebuild_requested)
        return false;
    build();
    return true;
}

// A rebuild fills a frame of its own; the new screen's first frame comes next.
bool App::frame() {
    if (rebuild_if_asked())
        return true;
    const bool worked = screen_->frame();
    return rebuild_if_asked() || worked;
}

void App::quit() {
    if (screen_)
        screen_->controller().on_quit();
}

qint64 App::idle_sleep_ms() const {
    return platform::idle_sleep_ms(context_.platform.clock);
}
