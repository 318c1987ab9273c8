#pragma once

#include <QStyledItemDelegate>

class RowListModel;

// Draws a service row from its element's named children (laid out by lay_out_row), and sends a click
// on the sale button to the button and any other click to the row.
class ServiceRowDelegate : public QStyledItemDelegate {
public:
    explicit ServiceRowDelegate(RowListModel& model, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    RowListModel& model_;
};
