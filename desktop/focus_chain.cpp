#include "desktop/focus_chain.h"

#include <QApplication>
#include <QWidget>

namespace {

bool takes_tab_focus(const QWidget& widget, const QWidget& front) {
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.isEnabled() &&
           widget.isVisibleTo(&front) && !widget.isHidden() && front.isAncestorOf(&widget) &&
           !widget.focusProxy();
}

} // namespace

bool focus_next_in(QWidget& front, bool next) {
    QWidget* start = QApplication::focusWidget();
    if (!start || !front.isAncestorOf(start))
        start = &front;
    QWidget* candidate = start;
    // The chain is a ring through every widget of the window; one round finds the control or none.
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (takes_tab_focus(*candidate, front)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return false;
}

void keep_focus_in(QWidget& front) {
    QWidget* focused = QApplication::focusWidget();
    if (focused && front.isAncestorOf(focused) && focused->isVisible())
        return;
    QWidget* first = &front;
    do {
        first = first->nextInFocusChain();
        if (takes_tab_focus(*first, front)) {
            first->setFocus(Qt::OtherFocusReason);
            return;
        }
    } while (first != &front);
}
