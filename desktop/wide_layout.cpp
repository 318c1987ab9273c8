#include "desktop/wide_layout.h"

#include <QWidget>
#include <algorithm>

QWidget* WideLayout::open_beside() const {
    if (!list_panel_ || !parentWidget() || geometry().width() < kWideFrom || list_panel_->isHidden())
        return nullptr;
    for (QWidget* panel : beside_)
        if (!panel->isHidden())
            return panel;
    return nullptr;
}

// Wide enough for a phone-like row and its sale button, never so wide that the detail is squeezed.
int WideLayout::list_width(int width) {
    return std::clamp(width * 2 / 5, 420, 560);
}

void WideLayout::setGeometry(const QRect& rect) {
    // The stacked layout places its widgets without keeping the rectangle; geometry() needs it.
    QLayout::setGeometry(rect);
    QStackedLayout::setGeometry(rect);
    if (rect.width() < kWideFrom || !list_panel_ || list_panel_->isHidden())
        return;
    const auto open = std::find_if(beside_.begin(), beside_.end(), [](QWidget* p) { return !p->isHidden(); });
    if (open == beside_.end())
        return;
    const int left = list_width(rect.width());
    list_panel_->setGeometry(QRect(rect.x(), rect.y(), left, rect.height()));
    for (QWidget* panel : beside_)
        panel->setGeometry(QRect(rect.x() + left, rect.y(), rect.width() - left, rect.height()));
}
