#pragma once

#include "ui/element.h"

#include <memory>
#include <vector>

namespace ui {

// The rows of one build of a list, by position. It may outlive the screen it was built on: once that
// build's rows are removed, the list is rebuilt or its screen is gone, every slot is empty.
class RowArray {
public:
    RowArray() = default;
    // The rows `list` shows now.
    explicit RowArray(Element& list)
        : list_(&list), lifetime_(list.rows_lifetime()), generation_(list.rows_generation()),
          size_(list.row_count()) {}

    int size() const { return size_; }
    // The row in slot `index`, made when nothing has needed it yet; null once the build is gone.
    Element* at(int index) const {
        if (!holds_rows() || index < 0 || index >= size_)
            return nullptr;
        return &list_->row(index);
    }
    // The positions of the rows made right now (none once the build is gone).
    std::vector<int> made() const { return holds_rows() ? list_->made_row_indexes() : std::vector<int>{}; }
    // The list still shows this build.
    bool holds_rows() const { return !lifetime_.expired() && list_->rows_generation() == generation_; }
    bool of(const Element& list) const { return !lifetime_.expired() && list_ == &list; }

private:
    Element* list_ = nullptr;
    std::weak_ptr<const void> lifetime_;
    unsigned generation_ = 0;
    int size_ = 0;
};

} // namespace ui
