#include "desktop/row_sale_button.h"

#include "desktop/row_layout.h"
#include "desktop/row_list_model.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <utility>

using namespace Qt::StringLiterals;

RowSaleButton::RowSaleButton(QListView& view, RowListModel& model, std::function<void()> after_click)
    : ElementButton(
          [this, after_click = std::move(after_click)] {
              if (ui::Element* button = sale())
                  button->click();
              after_click();
          },
          // Beside the list, not inside it: a list's accessible children are its rows, so a button
          // within it would be found by the keyboard but not by a screen reader's walk of the window.
          view.parentWidget()),
      view_(&view), model_(&model), view_object_(&view), viewport_(view.viewport()) {
    setObjectName(u"row_sale_key"_s);
    setProperty("class", u"row-sale-key"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::ArrowCursor);
    hide();
    // Rows move under it when the list scrolls, fills, changes a row or is resized; it follows once they
    // have settled.
    auto later = [this] {
        if (std::exchange(follow_pending_, true))
            return;
        QTimer::singleShot(0, this, [this] {
            follow_pending_ = false;
            follow();
        });
    };
    connect(&model, &QAbstractItemModel::modelReset, this, later);
    connect(&model, &QAbstractItemModel::dataChanged, this, later);
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, later);
    view.viewport()->installEventFilter(this);
    view.installEventFilter(this);
    if (view.selectionModel())
        connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this, later);
}

ui::Element* RowSaleButton::sale() const {
    if (!view_ || !model_)
        return nullptr;
    ui::Element* row = model_->row(view_->currentIndex());
    ui::Element* button = row ? row->find(u"satisakoybuton") : nullptr;
    return button && button->active() ? button : nullptr;
}

void RowSaleButton::follow() {
    const ui::Element* button = sale();
    const QModelIndex current = button ? view_->currentIndex() : QModelIndex();
    const QRect pill =
        button ? lay_out_row(*model_->row(current), view_->visualRect(current), view_->font()).sale_button
               : QRect();
    // A pill scrolled partly out of the list would lie over what is beside it.
    if (pill.isEmpty() || !view_->isVisible() || !view_->viewport()->rect().contains(pill)) {
        // Tab goes on from the list to what follows it.
        if (hasFocus() && view_)
            view_->setFocus(Qt::OtherFocusReason);
        hide();
        return;
    }
    const ui::Element* caption = button->find(u"Text");
    setAccessibleName(caption ? caption->text().simplified() : QString());
    const ui::Element* name = model_->row(current)->find(u"domain");
    setAccessibleDescription(name ? name->text().simplified() : QString());
    setGeometry(QRect(view_->viewport()->mapTo(parentWidget(), pill.topLeft()), pill.size()));
    show();
    raise();
}

bool RowSaleButton::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((watched == viewport_ && type == QEvent::Resize) ||
        (watched == view_object_ && (type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide)))
        QTimer::singleShot(0, this, [this] { follow(); });
    return ElementButton::eventFilter(watched, event);
}
