#include "desktop/side_menu_slide.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

// Paints the backdrop's shade; during a slide also the still picture of the screen beneath (opaque,
// so nothing beneath repaints) and the card's picture where the card is on its way.
class SlidePainter : public QWidget {
public:
    explicit SlidePainter(QWidget* layer) : QWidget(layer) {
        setObjectName(QStringLiteral("yanpanel_kayma"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void start(QPixmap beneath, QPixmap card) {
        beneath_ = std::move(beneath);
        card_ = std::move(card);
        set_opaque(true);
    }
    void stop() {
        beneath_ = {};
        card_ = {};
        set_opaque(false);
        update();
    }
    bool sliding() const { return !card_.isNull(); }
    void draw(int card_x, double depth) {
        card_x_ = card_x;
        depth_ = depth;
        update();
    }

protected:
    // Qt skips what lies under an opaque widget only among siblings: the layer as a whole says so.
    void set_opaque(bool opaque) {
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        parentWidget()->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }

    // Each pixel once: the card's picture where the card is, the shaded screen beside it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int card_right = card_.isNull() ? 0 : card_x_ + card_.width() / card_.devicePixelRatio();
        const QRect beside(card_right, 0, width() - card_right, height());
        if (!beneath_.isNull())
            painter.drawPixmap(beside, beneath_,
                               QRectF(beside.topLeft() * beneath_.devicePixelRatio(),
                                      beside.size() * beneath_.devicePixelRatio())
                                   .toRect());
        painter.fillRect(beside, QColor(15, 23, 42, static_cast<int>(std::lround(kShade * depth_))));
        if (!card_.isNull())
            painter.drawPixmap(card_x_, 0, card_);
    }

private:
    static constexpr double kShade = 128; // of 255, while the menu is fully open
    QPixmap beneath_;
    QPixmap card_;
    int card_x_ = 0;
    double depth_ = 0;
};

namespace {

// What the screen shows beneath the layer, without the layer and what lies above it.
QPixmap picture_beneath(QWidget& layer) {
    QWidget* screen = layer.parentWidget();
    QPixmap picture(layer.size() * layer.devicePixelRatioF());
    picture.setDevicePixelRatio(layer.devicePixelRatioF());
    picture.fill(screen ? screen->palette().window().color() : Qt::white);
    if (!screen)
        return picture;
    QPainter painter(&picture);
    for (QObject* child : screen->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == &layer)
            break;
        if (widget && widget->isVisible())
            widget->render(&painter, widget->pos() - layer.pos(), QRegion(),
                           QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return picture;
}

} // namespace

SideMenuSlide::SideMenuSlide(QWidget& layer, QWidget& backdrop, QWidget& card)
    : QObject(&layer), layer_(layer), backdrop_(backdrop), card_(card), painter_(new SlidePainter(&layer)) {
    painter_->lower();
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&slide_, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& x) { show_at(x.toInt()); });
    QObject::connect(&slide_, &QVariantAnimation::finished, this, [this] { settle(); });
    layer_.installEventFilter(this);
    layer_.hide();
}

int SideMenuSlide::target_x() const {
    return open_ ? 0 : -card_.width();
}

void SideMenuSlide::go_to(bool open, bool animated) {
    const bool running = slide_.state() == QAbstractAnimation::Running;
    if (open == open_ && (running || card_.x() == target_x()))
        return;
    slide_.stop();
    if (open && !layer_.isVisible()) {
        // A hidden layer has not followed the screen's size: give it that size now and start the card
        // from its closed place, so that every opening slides in.
        if (QWidget* screen = layer_.parentWidget())
            layer_.setGeometry(screen->rect());
        fit();
        card_.move(-card_.width(), 0);
        x_ = card_.x();
        layer_.show();
    }
    open_ = open;
    const int end = target_x();
    const int distance = std::abs(x_ - end);
    if (!animated || !layer_.isVisible() || card_.width() == 0 || distance == 0) {
        show_at(end);
        settle();
        return;
    }
    if (!painter_->sliding()) {
        painter_->start(picture_beneath(layer_), card_.grab());
        card_.move(-card_.width(), 0); // out of sight; its picture moves in its place
    }
    // A slide reversed half-way takes only the time for the way back.
    slide_.setDuration(std::max(1, kSlideMs * distance / card_.width()));
    slide_.setStartValue(x_);
    slide_.setEndValue(end);
    slide_.start();
    show_at(x_); // the first step shows now, not at the animation's first tick
}

// The backdrop darkens as the card comes in.
void SideMenuSlide::show_at(int x) {
    x_ = x;
    const int width = std::max(1, card_.width());
    painter_->draw(x, std::clamp(1.0 + double(x) / width, 0.0, 1.0));
}

// Once still, the real card and the live screen beneath show again.
void SideMenuSlide::settle() {
    card_.move(target_x(), 0);
    x_ = card_.x();
    painter_->stop();
    if (!open_)
        layer_.hide();
}

void SideMenuSlide::fit() {
    painter_->setGeometry(layer_.rect());
    backdrop_.setGeometry(layer_.rect());
    card_.resize(static_cast<int>(layer_.width() * kWidthShare), layer_.height());
}

bool SideMenuSlide::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &layer_ && event->type() == QEvent::Resize) {
        fit();
        // The pictures are of the old size: end the slide where it was going.
        if (slide_.state() == QAbstractAnimation::Running) {
            slide_.stop();
            settle();
        }
        card_.move(target_x(), 0);
        show_at(card_.x());
    }
    return QObject::eventFilter(watched, event);
}
