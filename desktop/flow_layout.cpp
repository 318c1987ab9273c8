/*
 * Breaks a row of layout items into lines and stretches each line to the full width. arrange()
 * serves both uses: heightForWidth() runs it only to measure, setGeometry() to place the items, so
 * both break the lines alike. The layout owns its items and deletes those still in it when it
 * goes.
 */
#include "desktop/flow_layout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    // Null for an index out of range is what ends the destructor's loop.
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// As wide as all on one line; at least as wide as the widest alone.
QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        width += item->sizeHint().width() + (width > 0 ? spacing() : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    // The base class only records the rectangle; arrange() moves the items.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Qt's spacing can be negative when none is set; it counts as no gap here.
    const int gap = std::max(spacing(), 0);
    int top = area.top();
    qsizetype first = 0;
    while (first < items_.size()) {
        // The line takes items while their preferred widths fit; one item always goes.
        qsizetype end = first;
        int wanted = 0;
        int height = 0;
        do {
            wanted += items_[end]->sizeHint().width() + (end > first ? gap : 0);
            height = std::max(height, items_[end]->sizeHint().height());
            ++end;
        } while (end < items_.size() && wanted + gap + items_[end]->sizeHint().width() <= area.width());
        if (place) {
            // What is left over is shared in proportion to what each wants.
            const int room = area.width() - gap * static_cast<int>(end - first - 1);
            const int preferred = wanted - gap * static_cast<int>(end - first - 1);
            int left = area.left();
            for (qsizetype i = first; i < end; ++i) {
                // With width 210, gap 10 and items wanting 60 and 40, room is 200 and preferred
                // 100: the first gets 200 * 60 / 100 = 120, the last the remaining 80. Giving the
                // last one the rest absorbs the rounding of the divisions.
                const int width = i + 1 == end
                                      ? area.right() + 1 - left
                                      : room * items_[i]->sizeHint().width() / std::max(preferred, 1);
                items_[i]->setGeometry(QRect(left, top, width, height));
                left += width + gap;
            }
        }
        top += height + gap;
        first = end;
    }
    const QMargins m = contentsMargins();
    // Each line added a gap below itself; the one after the last line is taken off.
    return top - gap - area.top() + m.top() + m.bottom();
}
