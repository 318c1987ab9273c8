#pragma once

#include <QObject>
#include <QPropertyAnimation>

class QGraphicsOpacityEffect;
class QWidget;

// Slides the side menu's card in from the left over a dimmed backdrop. A new state stops the running
// slide and goes on from where the card is, so the last state asked for always wins.
class SideMenuSlide : public QObject {
public:
    static constexpr int kSlideMs = 200;
    static constexpr double kWidthShare = 0.8;

    SideMenuSlide(QWidget& layer, QWidget& backdrop, QWidget& card);

    void go_to(bool open, bool animated);
    bool open() const { return open_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint target() const;
    void fit();
    void follow_card();
    void settle();

    QWidget& layer_;
    QWidget& backdrop_;
    QWidget& card_;
    QGraphicsOpacityEffect* dim_;
    QPropertyAnimation slide_;
    bool open_ = false;
};
