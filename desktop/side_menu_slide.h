#pragma once

#include <QObject>
#include <QVariantAnimation>

class QWidget;
class SlidePainter;

// Slides the side menu's card in from the left over a dimmed backdrop. A new state stops the running
// slide and goes on from where the card is, so the last state asked for always wins. While it moves,
// the card and what lies beneath it are painted from still pictures: a step of the slide then costs
// two copies of a picture, not a repaint of the screen and the menu's texts.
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
    int target_x() const;
    void fit();
    void show_at(int x);
    void settle();

    QWidget& layer_;
    QWidget& backdrop_;
    QWidget& card_;
    SlidePainter* painter_;
    QVariantAnimation slide_;
    int x_ = 0; // where the card is drawn
    bool open_ = false;
};
