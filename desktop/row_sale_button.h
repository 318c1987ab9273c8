#pragma once

#include "desktop/element_button.h"
#include "ui/element.h"

#include <QListView>
#include <functional>

class RowListModel;

// The sale (or withdraw) button of the current service row as a real push button, laid over the pill
// the delegate draws: Tab reaches it from the list, Enter or Space presses it, and a screen reader finds
// it, beside the rows, named by its caption and described by the row's name. The mouse goes through it
// to the row, which handles clicks on the pill as it always has.
class RowSaleButton : public ElementButton {
public:
    RowSaleButton(QListView& view, RowListModel& model, std::function<void()> after_click);

    // Lies over the current row's pill with its caption, or hides when that row has none.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Element* sale() const;

    QListView& view_;
    // Kept apart: while the list is being destroyed its events still come here, and it can no longer be
    // asked for its viewport.
    QWidget* const viewport_;
    RowListModel& model_;
    bool follow_pending_ = false;
};
