#pragma once

#include "ui/element.h"

#include <QAbstractListModel>

// A list element's rows as a Qt model: row i is the list's row i, made when it is painted, so that
// thousands of rows cost nothing until they scroll into view.
class RowListModel : public QAbstractListModel {
public:
    explicit RowListModel(ui::Element& list, QObject* parent = nullptr)
        : QAbstractListModel(parent), list_(list) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : list_.row_count();
    }
    // A row's accessible text, for screen readers.
    QVariant data(const QModelIndex& index, int role) const override;

    ui::Element* row(const QModelIndex& index) const {
        return index.isValid() && index.row() < list_.row_count() ? &list_.row(index.row()) : nullptr;
    }
    // The rows were replaced.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // The content of row `index` changed in place.
    void row_changed(int index) {
        const QModelIndex at = this->index(index);
        Q_EMIT dataChanged(at, at);
    }

private:
    ui::Element& list_;
};
