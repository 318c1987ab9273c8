#include "desktop/main_window.h"

#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MainWindow::MainWindow(App& app) : app_(app), renderer_(*this) {
    setObjectName(u"vade"_s);
    setWindowTitle(u"Vade"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(420, 860);
    setMinimumSize(360, 640);
    app_.on_screen_built([this](Screen& screen) { renderer_.attach(screen.tree()); });
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { frame(); });
    timer_.start(kFrameMs);
}

void MainWindow::frame() {
    app_.frame();
    renderer_.flush();
}

// Escape is the device's back key; the next frame acts on it.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        app_.screen().controller().back_key_pressed();
        return;
    }
    QWidget::keyPressEvent(event);
}
