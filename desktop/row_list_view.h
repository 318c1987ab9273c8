#pragma once

#include <QKeyEvent>
#include <QListView>
#include <QString>
#include <functional>

// A list of rows that the keyboard can use: the arrow keys move the current row (the delegate frames
// it) and Enter opens it, as a click on it does. Where rows can be picked together, Ctrl and Shift
// with a click or an arrow pick them, Ctrl+A picks all, and Escape lets go of them; a plain click
// opens its row and lets go of the others.
class RowListView : public QListView {
public:
    using QListView::QListView;

    void on_open(std::function<void(const QModelIndex&)> open) { open_ = std::move(open); }

    // Keeps the current row on the same record, told by `key`, when the rows are made anew (an update,
    // a search, a return from the record): the keyboard stays where the user was. Call after setModel.
    void keep_current_by(std::function<QString(const QModelIndex&)> key) {
        key_ = std::move(key);
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
            // A reset lets go of the current row first; the record it was on is what is looked for.
            if (now.isValid()) {
                current_key_ = key_(now);
                current_row_ = now.row();
            }
        });
        connect(model(), &QAbstractItemModel::modelReset, this, [this] { find_current(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // With no current row too: a list whose rows open nothing (results) takes Enter as done.
        if (enter && !event->isAutoRepeat() && open_) {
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
    // The record is looked for where it was and outwards, a bounded way: a record that moved far (or
    // went) leaves no current row, and the first one becomes current when the list takes the focus.
    void find_current() {
        if (current_key_.isEmpty() || !model())
            return;
        const int rows = model()->rowCount();
        for (int distance = 0; distance <= kLookAround; ++distance) {
            for (const int row : {current_row_ - distance, current_row_ + distance}) {
                if (row < 0 || row >= rows || (distance == 0 && row != current_row_))
                    continue;
                const QModelIndex index = model()->index(row, 0);
                if (key_(index) == current_key_) {
                    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
                    return;
                }
            }
        }
    }

    static constexpr int kLookAround = 64;
    std::function<void(const QModelIndex&)> open_;
    std::function<QString(const QModelIndex&)> key_;
    QString current_key_;
    int current_row_ = 0;
};
