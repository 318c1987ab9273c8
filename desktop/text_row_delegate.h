#pragma once

#include "ui/element.h"

#include <QFont>
#include <QRect>
#include <QStyledItemDelegate>

class RowListModel;

// What a text row shows where, for a row drawn in a given rectangle with the list's font.
struct TextRowLayout {
    QRect card, title_rect, reason_rect;
    QFont title_font;
    QString title, reason; // as drawn, after any eliding
    // The reason, a text of the interface, had to be cut; a long name loses its middle, no fault.
    bool reason_elided = false;
};

TextRowLayout lay_out_text_row(const ui::Element& row, const QRect& rect, const QFont& font);

// Draws a row that only shows text: its "domain" child as the title and its "sebep" child under it.
// The rows of the lookup results list are such rows; they react to nothing.
class TextRowDelegate : public QStyledItemDelegate {
public:
    explicit TextRowDelegate(RowListModel& model, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    RowListModel& model_;
};
