#include "desktop/main_window.h"

#include "desktop/focus_chain.h"

#include <QFile>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The look travels with the window, so that every program that shows it looks the same. (The resource
// is initialised outside any namespace, as Qt requires.)
static QString style_sheet() {
    Q_INIT_RESOURCE(desktop);
    QFile file(u":/vade/style.qss"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

MainWindow::MainWindow(App& app) : app_(app), renderer_(*this) {
    setFont(QFont(u"DejaVu Sans"_s, 10)); // covers Turkish and Cyrillic
    setStyleSheet(style_sheet());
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

bool MainWindow::focusNextPrevChild(bool next) {
    if (QWidget* front = renderer_.front_panel())
        return focus_next_in(*front, next);
    return QWidget::focusNextPrevChild(next);
}
