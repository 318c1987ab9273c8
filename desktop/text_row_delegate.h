#pragma once

#include <QStyledItemDelegate>

class RowListModel;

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
