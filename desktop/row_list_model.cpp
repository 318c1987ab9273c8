#include "desktop/row_list_model.h"

#include "desktop/row_accessible_text.h"

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    const ui::Element* shown = row(index);
    if (!shown)
        return {};
    if (role == Qt::AccessibleTextRole)
        return row_accessible_text(list_, *shown);
    if (role == Qt::DisplayRole) {
        const ui::Element* name = shown->find(QStringLiteral("domain"));
        return name ? name->text() : QString();
    }
    return {};
}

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
