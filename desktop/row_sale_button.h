#pragma once

#include "desktop/element_button.h"
#include "ui/element.h"

#include <QListView>
#include <QPointer>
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

    // The list may go first (the button lies beside it, not in it): then the button stays hidden.
    QPointer<QListView> view_;
    QPointer<RowListModel> model_;
    // Only compared: either may be on its way out when its events come.
    const QObject* view_object_;
    const QObject* viewport_;
    bool follow_pending_ = false;
};
