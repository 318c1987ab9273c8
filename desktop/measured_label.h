#pragma once

#include <QLabel>

// A label whose sizes come from a cache of text measurement kept for the process, per font, text,
// width and everything else of the label that a size depends on. Layout passes ask a label for its
// height at a width again and again (which QLabel shapes anew each time), and a screen built again (a
// language changed and back, the same captions in another panel) asks for the same texts in the same
// fonts. A miss is measured by QLabel itself, so the sizes are exactly those it would give.
class MeasuredLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // How many sizes were measured rather than found in the cache, for the process.
    static long long measured();
};
