#pragma once

#include <QKeyEvent>
#include <QListView>
#include <functional>

// A list of rows that the keyboard can use: the arrow keys move the current row (the delegate frames
// it) and Enter opens it, as a click on it does.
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
        QListView::keyPressEvent(event);
    }

private:
    std::function<void(const QModelIndex&)> open_;
};
