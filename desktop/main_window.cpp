#include "desktop/main_window.h"

#include "desktop/focus_chain.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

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
    app_.on_screen_closing([this](Screen&) { renderer_.detach(); });
    app_.on_answer([this] { request_frame(); });
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { frame(); });
    qApp->installEventFilter(this);
    timer_.start(kFrameMs);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    app_.on_screen_built({});
    app_.on_screen_closing({});
    app_.on_answer({});
}

void MainWindow::frame() {
    ++frames_run_;
    const bool worked = app_.frame();
    const bool changed = renderer_.flush();
    // What a frame changed may raise a flag or a command for the next one.
    qint64 next = worked || changed ? kFrameMs : app_.idle_sleep_ms();
    if (const auto due = app_.due_in_ms())
        next = std::min(next, std::max<qint64>(*due, 1));
    timer_.start(static_cast<int>(next));
}

void MainWindow::request_frame() {
    if (!timer_.isActive() || timer_.remainingTime() > kFrameMs)
        timer_.start(kFrameMs);
}

// Input anywhere in the app (the window, a dialog of it) may have raised a flag: run a frame for it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        request_frame();
        break;
    case QEvent::WindowActivate:
        // Qt focuses the first control of a window it activates; the panel in front decides instead.
        if (watched == this)
            renderer_.keep_focus_in_front();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Escape is the device's back key; the next frame acts on it, except on results, which it closes. Ctrl+F
// goes to the search box above the list while the list can be reached.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        if (!renderer_.escape_results())
            app_.screen().controller().back_key_pressed();
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        const ui::Element* box = app_.screen().tree().find(u"search_box");
        QWidget* search = box ? renderer_.widget_of(*box) : nullptr;
        QWidget* scope = renderer_.focus_scope();
        if (search && scope && search->isVisible() && scope->isAncestorOf(search)) {
            search->setFocus(Qt::ShortcutFocusReason);
            if (auto* input = qobject_cast<QLineEdit*>(search))
                input->selectAll();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool MainWindow::focusNextPrevChild(bool next) {
    if (QWidget* front = renderer_.focus_scope())
        return focus_next_in(*front, next);
    return QWidget::focusNextPrevChild(next);
}
