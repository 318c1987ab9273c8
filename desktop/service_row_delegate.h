#pragma once

#include <QStyledItemDelegate>

class RowListModel;

// Draws a service row from its element's named children, and sends a click on the sale button to the
// button and any other click to the row.
class ServiceRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 100;

    explicit ServiceRowDelegate(RowListModel& model, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the sale button sits in a row drawn in `row_rect`.
    static QRect sale_button_rect(const QRect& row_rect);

private:
    RowListModel& model_;
};
