#include "desktop/row_list_model.h"

#include "desktop/row_accessible_text.h"

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::AccessibleTextRole)
        return {};
    const ui::Element* shown = row(index);
    return shown ? row_accessible_text(list_, *shown) : QVariant();
}
