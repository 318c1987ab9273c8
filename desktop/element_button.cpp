/*
 * Push buttons that can hold a layout of child widgets, and a variant announced to assistive
 * technology as a page tab. With a layout, the size hints come from its total sizes, and event()
 * refits its margins when the style, size or layout changes. set_selected() keeps the flag that
 * the accessible interface reads back, and reports a change of it. install_accessible_tabs()
 * registers the factory through which Qt obtains that interface.
 */
#include "desktop/element_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QStyle>
#include <QStyleOptionButton>

using namespace Qt::StringLiterals;

ElementButton::ElementButton(std::function<void()> clicked, QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    QObject::connect(this, &QPushButton::clicked, this, [clicked = std::move(clicked)] { clicked(); });
}

QSize ElementButton::sizeHint() const {
    return layout() ? layout()->totalSizeHint() : QPushButton::sizeHint();
}

QSize ElementButton::minimumSizeHint() const {
    return layout() ? layout()->totalMinimumSize() : QPushButton::minimumSizeHint();
}

// The caption sits where the style sheet's box would put a button's text: inside its margin, border
// and padding. The box without focus: the focus frame is drawn over the padding, and the caption (and
// with it the button's width) stays where it is when the focus comes or goes.
void ElementButton::fit_caption() {
    if (!layout())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    const QRect inner = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // QRect::right() is the last column inside the rectangle, hence the 1: at width 100 with
    // `inner` from 8 to 91, the right margin is 100 - 1 - 91 = 8.
    const QMargins margins(inner.left(), inner.top(), width() - 1 - inner.right(),
                           height() - 1 - inner.bottom());
    // New margins make the layout post another LayoutRequest, which brings event() back here; that
    // second pass finds them equal and stops.
    if (layout()->contentsMargins() != margins)
        layout()->setContentsMargins(margins);
}

bool ElementButton::event(QEvent* event) {
    // The base class goes first, so that the margins are measured after it has handled the change.
    const bool handled = QPushButton::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        fit_caption();
    return handled;
}

void ElementButton::keyPressEvent(QKeyEvent* event) {
    // Repeats of a held key go on to the base class instead of clicking here again.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TabButton::set_selected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    // The event names only which state changed, not its value: that is read through
    // AccessibleTab::state(), so selected_ must be set before this.
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent report(this, changed);
        QAccessible::updateAccessibility(&report);
    }
}

namespace {

class AccessibleTab : public QAccessibleWidget {
public:
    explicit AccessibleTab(TabButton* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {
        addControllingSignal(u"clicked(bool)"_s);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = tab().selected();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            tab().click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor takes nothing but a TabButton.
    TabButton& tab() const { return *static_cast<TabButton*>(widget()); }
};

QAccessibleInterface* tab_interface(const QString&, QObject* object) {
    if (auto* tab = dynamic_cast<TabButton*>(object))
        return new AccessibleTab(tab);
    return nullptr;
}

} // namespace

void install_accessible_tabs() {
    static const bool installed = [] {
        QAccessible::installFactory(tab_interface);
        return true;
    }();
    (void)installed;
}
