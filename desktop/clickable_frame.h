#pragma once

#include <QFrame>
#include <QMouseEvent>
#include <functional>

// A button that holds other elements: a frame that reports a left click.
class ClickableFrame : public QFrame {
public:
    explicit ClickableFrame(std::function<void()> clicked, QWidget* parent = nullptr)
        : QFrame(parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> clicked_;
};
