#pragma once

#include "app/app.h"
#include "desktop/renderer.h"

#include <QTimer>
#include <QWidget>

// The desktop window: renders the app's screen and runs its frames while something is pending (input,
// a task's pause or answer, what the last frame changed); an idle window wakes only to follow the
// clock.
class MainWindow : public QWidget {
public:
    static constexpr int kFrameMs = 16;

    explicit MainWindow(App& app);
    ~MainWindow() override;
    // Runs one frame, brings the widgets up to date and sets when the next one runs.
    void frame();
    // Runs a frame soon.
    void request_frame();
    Renderer& renderer() { return renderer_; }
    // Frames run since the window was made (for tests of an idle window).
    int frames_run() const { return frames_run_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go round the controls of the panel in front only.
    bool focusNextPrevChild(bool next) override;

private:
    App& app_;
    Renderer renderer_;
    QTimer timer_;
    int frames_run_ = 0;
};
