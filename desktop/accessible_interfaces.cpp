/*
 * Gives panels and drop-downs their own accessible interfaces and announces message cards as
 * alerts. Qt calls the installed factory for an object, and the interface it gets back works out
 * role, name and state from the live widget at each query, so nothing here has to be refreshed.
 * Message cards are recognised by their style classes and contents in one function, which both the
 * panel interface and the announcement use, so the two agree on what counts as a message.
 */
#include "desktop/accessible_interfaces.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace {

bool has_class(const QWidget* widget, QStringView style) {
    return widget && widget->property("class").toString() == style;
}

// One such field anywhere below the card makes it a form rather than a message, even if the field
// is hidden at the moment.
bool asks_for_input(const QWidget& card) {
    return card.findChild<QLineEdit*>() || card.findChild<QPlainTextEdit*>() ||
           card.findChild<QComboBox*>() || card.findChild<QCheckBox*>();
}

// Rich text is reduced to its words, so that no tags are read aloud, and line breaks and runs of
// blanks become single spaces.
QString plain(const QLabel& label) {
    const QString text = Qt::mightBeRichText(label.text())
                             ? QTextDocumentFragment::fromHtml(label.text()).toPlainText()
                             : label.text();
    return text.simplified();
}

// A panel lies under a later sibling that is shown over the whole of it.
bool covered(const QWidget& panel) {
    const QWidget* parent = panel.parentWidget();
    if (!parent || panel.isHidden())
        return false;
    // Qt keeps child widgets in stacking order, the last on top, so only the siblings after the
    // panel can cover it.
    const auto& siblings = parent->children();
    // If the panel were not found, indexOf would give -1 and i would start at 0; the i > 0 test
    // then ends the loop at once.
    for (qsizetype i = siblings.indexOf(&panel) + 1; i > 0 && i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings[i]);
        // Both rectangles are in the parent's coordinates and compare directly. Covering part of
        // the panel is not enough, and a sibling that is a window of its own does not count.
        if (above && !above->isHidden() && !above->isWindow() && above->geometry().contains(panel.geometry()))
            return true;
    }
    return false;
}

// An ordinary panel keeps QAccessibleWidget's answers for role and name; only one that holds a
// message becomes an alert.
class AccessiblePanel : public QAccessibleWidget {
public:
    explicit AccessiblePanel(PanelFrame* frame) : QAccessibleWidget(frame) {}

    QAccessible::Role role() const override {
        return message_text(*widget()).isEmpty() ? QAccessibleWidget::role() : QAccessible::AlertMessage;
    }
    QString text(QAccessible::Text t) const override {
        // A name set on the widget itself wins over the message text.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const QString message = message_text(*widget()); !message.isEmpty())
                return message;
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Seen behind an overlay's dimmed backdrop, or not at all: either way not to be read as in front.
        if (covered(*widget())) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }
};

// Qt names a drop-down on Linux by its current value, expecting a label relation to name it; this one
// is named by what it chooses ("Category"), and its value is the choice.
class AccessibleDropdown : public QAccessibleWidget {
public:
    explicit AccessibleDropdown(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // Without a name of its own the drop-down falls back to its current choice, so it is
            // never nameless while something is chosen.
            return combo().accessibleName().isEmpty() ? combo().currentText() : combo().accessibleName();
        case QAccessible::Value:
            return combo().currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo().view() && combo().view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }
    // The list of choices, as Qt's own interface gives it, so that a screen reader can read them.
    int childCount() const override { return combo().view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        // The list view is the only child, at index 0; indexOfChild must stay the inverse of this.
        return index == 0 && combo().view() ? QAccessible::queryAccessibleInterface(combo().view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && combo().view() && child->object() == combo().view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        // Showing the menu and pressing are the same thing for a drop-down: both open the list.
        if (action == showMenuAction() || action == pressAction())
            combo().showPopup();
    }

private:
    // The cast holds because the constructor takes nothing but a QComboBox.
    QComboBox& combo() const { return *static_cast<QComboBox*>(widget()); }
};

// PanelFrame declares no Q_OBJECT, so qobject_cast could not tell it from a plain QFrame; hence
// dynamic_cast. Null leaves the object to Qt's other factories.
QAccessibleInterface* interface_of(const QString&, QObject* object) {
    if (auto* frame = dynamic_cast<PanelFrame*>(object))
        return new AccessiblePanel(frame);
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return new AccessibleDropdown(combo);
    return nullptr;
}

} // namespace

QString message_text(const QWidget& card) {
    if (!has_class(&card, u"dialog") || !has_class(card.parentWidget(), u"overlay") || asks_for_input(card))
        return {};
    QStringList parts;
    // Labels are joined in the order findChildren gives them, so "Saved." and "Restart now?"
    // become "Saved. Restart now?".
    for (const QLabel* label : card.findChildren<QLabel*>())
        if (has_class(label, u"dialog-text") && !label->isHidden() && !plain(*label).isEmpty())
            parts.append(plain(*label));
    return parts.join(u' ');
}

void announce_message(QWidget& overlay, const std::function<void(QAccessibleEvent*)>& tell) {
    for (QWidget* card : overlay.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString message = message_text(*card);
        if (message.isEmpty())
            continue;
        // The descriptions are set before the alert goes out, so a reader that moves to a button
        // in response already finds the message there.
        for (QAbstractButton* button : card->findChildren<QAbstractButton*>())
            button->setAccessibleDescription(message);
        QAccessibleEvent alert(card, QAccessible::Alert);
        tell(&alert);
    }
}

void install_accessible_interfaces() {
    // The static's initialiser runs once, on the first call, which keeps the factory from being
    // registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(interface_of);
        return true;
    }();
    (void)installed;
}
