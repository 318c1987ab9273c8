#include "desktop/row_list_model.h"

void RowListModel::row_changed(const ui::Element& row) {
    const auto& rows = list_.children();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (rows[i].get() == &row) {
            const QModelIndex at = index(i);
            Q_EMIT dataChanged(at, at);
            return;
        }
    }
}
