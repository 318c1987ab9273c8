/*
 * Answers only the accessible-text role, worded by the list's style; other roles and indexes
 * without a row get an empty value.
 */
#include "desktop/row_list_model.h"

#include "desktop/market_row_delegate.h"
#include "desktop/row_accessible_text.h"

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::AccessibleTextRole)
        return {};
    const ui::Element* shown = row(index);
    if (!shown)
        return {};
    return list_.style() == u"market-list" ? market_row_accessible_text(*shown)
                                           : row_accessible_text(list_, *shown);
}
