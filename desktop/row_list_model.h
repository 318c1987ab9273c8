#pragma once

#include "ui/element.h"

#include <QAbstractListModel>

// A list element's rows as a Qt model: row i is the list's child i, read when painted, so that
// thousands of rows cost nothing until they scroll into view.
class RowListModel : public QAbstractListModel {
public:
    explicit RowListModel(ui::Element& list, QObject* parent = nullptr)
        : QAbstractListModel(parent), list_(list) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(list_.children().size());
    }
    // A row's accessible text for screen readers; its name as its display text, for type-ahead search.
    QVariant data(const QModelIndex& index, int role) const override;

    ui::Element* row(const QModelIndex& index) const {
        const auto& rows = list_.children();
        return index.isValid() && index.row() < static_cast<int>(rows.size()) ? rows[index.row()].get()
                                                                              : nullptr;
    }
    // The rows were added or removed.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // A row's content changed in place.
    void row_changed(const ui::Element& row);

private:
    ui::Element& list_;
};
