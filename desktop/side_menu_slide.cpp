#include "desktop/side_menu_slide.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>
#include <algorithm>
#include <cmath>

SideMenuSlide::SideMenuSlide(QWidget& layer, QWidget& backdrop, QWidget& card)
    : QObject(&layer), layer_(layer), backdrop_(backdrop), card_(card),
      dim_(new QGraphicsOpacityEffect(&backdrop)), slide_(&card, "pos") {
    backdrop_.setGraphicsEffect(dim_);
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&slide_, &QPropertyAnimation::valueChanged, this, [this] { follow_card(); });
    QObject::connect(&slide_, &QPropertyAnimation::finished, this, [this] { settle(); });
    layer_.installEventFilter(this);
    layer_.hide();
}

QPoint SideMenuSlide::target() const {
    return open_ ? QPoint(0, 0) : QPoint(-card_.width(), 0);
}

void SideMenuSlide::go_to(bool open, bool animated) {
    if (open == open_ && (slide_.state() == QAbstractAnimation::Running || card_.pos() == target()))
        return;
    slide_.stop();
    if (open && !layer_.isVisible()) {
        // A hidden layer has not followed the screen's size: give it that size now and start the card
        // from its closed place, so that every opening slides in.
        if (QWidget* screen = layer_.parentWidget())
            layer_.setGeometry(screen->rect());
        fit();
        card_.move(-card_.width(), 0);
        layer_.show();
    }
    open_ = open;
    const QPoint end = target();
    const int distance = std::abs(card_.x() - end.x());
    if (!animated || !layer_.isVisible() || card_.width() == 0 || distance == 0) {
        card_.move(end);
        follow_card();
        settle();
        return;
    }
    // A slide reversed half-way takes only the time for the way back.
    slide_.setDuration(std::max(1, kSlideMs * distance / card_.width()));
    slide_.setStartValue(card_.pos());
    slide_.setEndValue(end);
    slide_.start();
}

// The backdrop darkens as the card comes in.
void SideMenuSlide::follow_card() {
    const int width = std::max(1, card_.width());
    dim_->setOpacity(std::clamp(1.0 + double(card_.x()) / width, 0.0, 1.0));
}

void SideMenuSlide::settle() {
    if (!open_)
        layer_.hide();
}

void SideMenuSlide::fit() {
    backdrop_.setGeometry(layer_.rect());
    card_.resize(static_cast<int>(layer_.width() * kWidthShare), layer_.height());
}

bool SideMenuSlide::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &layer_ && event->type() == QEvent::Resize) {
        fit();
        if (slide_.state() != QAbstractAnimation::Running)
            card_.move(target());
        follow_card();
    }
    return QObject::eventFilter(watched, event);
}
