#pragma once

#include "app/app.h"
#include "desktop/renderer.h"

#include <QTimer>
#include <QWidget>

// The desktop window: renders the app's screen and drives one frame per display refresh.
class MainWindow : public QWidget {
public:
    static constexpr int kFrameMs = 16;

    explicit MainWindow(App& app);
    // Runs one frame and brings the widgets up to date.
    void frame();
    Renderer& renderer() { return renderer_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go round the controls of the panel in front only.
    bool focusNextPrevChild(bool next) override;

private:
    App& app_;
    Renderer renderer_;
    QTimer timer_;
};
