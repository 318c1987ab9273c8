#pragma once

#include <QKeyEvent>
#include <QListView>
#include <functional>

// A list of rows that the keyboard can use: the arrow keys move the current row (the delegate frames
// it) and Enter opens it, as a click on it does. Where rows can be picked together, Ctrl and Shift
// with a click or an arrow pick them, Ctrl+A picks all, and Escape lets go of them; a plain click
// opens its row and lets go of the others.
class RowListView : public QListView {
public:
    using QListView::QListView;

    void on_open(std::function<void(const QModelIndex&)> open) { open_ = std::move(open); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !event->isAutoRepeat() && currentIndex().isValid() && open_) {
            open_(currentIndex());
            return;
        }
        if (event->key() == Qt::Key_Escape && selectionModel() && selectionModel()->hasSelection()) {
            clearSelection();
            return;
        }
        QListView::keyPressEvent(event);
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        if (selectionMode() != ExtendedSelection || !event)
            return QListView::selectionCommand(index, event);
        const auto type = event->type();
        const bool input = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                           type == QEvent::MouseButtonRelease || type == QEvent::KeyPress;
        const auto modifiers = input ? static_cast<const QInputEvent*>(event)->modifiers() : Qt::NoModifier;
        if (input && !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
            return type == QEvent::MouseButtonPress ? QItemSelectionModel::Clear
                                                    : QItemSelectionModel::NoUpdate;
        return QListView::selectionCommand(index, event);
    }

private:
    std::function<void(const QModelIndex&)> open_;
};
