#pragma once

#include "ui/element.h"

#include <QFont>
#include <QRect>
#include <QStyledItemDelegate>

class RowListModel;

// Where the parts of a market offer's row go, from the row's named children: the full name, the
// category, the price and, below, the contact with its caption or, for an offer with a reason, the
// notice in its place. The delegate paints it; tests read it.
struct MarketRowLayout {
    static constexpr int kHeight = 112;

    QRect card;
    QRect name, category, price, contact;
    QString name_text, category_text, price_text, contact_text;
    QFont name_font, small_font, price_font;
    bool notice = false; // the contact line is the "no longer for sale" notice
};

MarketRowLayout lay_out_market_row(const ui::Element& row, const QRect& rect, const QFont& font);

// Draws a market offer's row; a click reaches the row element.
class MarketRowDelegate : public QStyledItemDelegate {
public:
    explicit MarketRowDelegate(RowListModel& model, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    RowListModel& model_;
};

// What a screen reader says of a market row: name, category, price, and the contact with its caption
// or the notice.
QString market_row_accessible_text(const ui::Element& row);
