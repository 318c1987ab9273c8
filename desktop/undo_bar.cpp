#include "desktop/undo_bar.h"

#include <QAccessible>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

void undo_bar_shown(QWidget& bar) {
    QAccessibleEvent shown(&bar, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    // Twice round the event loop: the renderer places the focus in the panel in front in the first.
    QTimer::singleShot(0, &bar, [bar = QPointer<QWidget>(&bar)] {
        QTimer::singleShot(0, bar, [bar] {
            if (auto* button = bar ? bar->findChild<QPushButton*>() : nullptr; button && button->isVisible())
                button->setFocus(Qt::OtherFocusReason);
        });
    });
}
