#include "desktop/focus_chain.h"

#include <QAbstractItemView>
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

void keep_focus_in(QWidget& front, QPointer<QWidget>& placed) {
    QWidget* focused = QApplication::focusWidget();
    // Until this has placed it, the focus is where Qt put it, not the user.
    if (placed && focused && front.isAncestorOf(focused) && focused->isVisible() && focused != placed)
        return;
    // A panel's list is what it is about: focus there first, so that the arrow keys go through the rows.
    for (auto* list : front.findChildren<QAbstractItemView*>()) {
        if (list->isVisible() && list->model() && list->model()->rowCount() > 0) {
            list->setFocus(Qt::OtherFocusReason);
            placed = list;
            return;
        }
    }
    // A panel that asks for something typed (a name to look up, a list, a price) starts in its field.
    QWidget* first = &front;
    do {
        first = first->nextInFocusChain();
        const QVariant style = first->property("class");
        if (takes_tab_focus(*first, front) &&
            (style == QStringLiteral("input") || style == QStringLiteral("lines-input"))) {
            first->setFocus(Qt::OtherFocusReason);
            placed = first;
            return;
        }
    } while (first != &front);
    do {
        first = first->nextInFocusChain();
        // The side menu's dimmed backdrop only closes it: the focus starts on the menu's first item.
        if (takes_tab_focus(*first, front) && first->property("class") != QStringLiteral("backdrop")) {
            first->setFocus(Qt::OtherFocusReason);
            placed = first;
            return;
        }
    } while (first != &front);
}
