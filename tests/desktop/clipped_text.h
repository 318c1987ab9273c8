#pragma once

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <string>

// Whether a widget of the real window shows its whole text. (Header only: its users link the desktop
// library.)

// The room a widget gives its text, and whether the text, laid out as the widget lays it out, fits.
inline bool cut(const QWidget& widget, const QRect& room, const QString& text, bool wraps) {
    const QFontMetrics metrics(widget.font());
    const QRect needed = wraps
                             ? metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text)
                             : QRect(QPoint(), metrics.size(0, text));
    // A pixel of rounding either way is no cut.
    return needed.width() > room.width() + 1 || needed.height() > room.height() + 1;
}

// The text a label, button or drop-down cuts; the empty text when it shows all of it.
inline std::string clipped_text(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        return cut(*label, room, label->text(), label->wordWrap()) ? label->text().toStdString()
                                                                   : std::string();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        if (button->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return cut(*button, room, button->text(), false) ? button->text().toStdString() : std::string();
    }
    // A drop-down shows its choice in its edit field, beside the arrow.
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        if (combo->currentText().isEmpty())
            return {};
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = combo->currentText();
        const QRect room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return cut(*combo, room, combo->currentText(), false) ? combo->currentText().toStdString()
                                                              : std::string();
    }
    return {};
}
