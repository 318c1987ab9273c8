#pragma once

#include "ui/element.h"

#include <vector>

namespace ui {

// A named child's place under an element, as child positions from it: found once in a row template,
// it reaches the same child in every clone without a search.
using ChildPath = std::vector<int>;

// Appends to `path` the way from `from` to its first descendant named `name` (depth first); false,
// with `path` as it was, when there is none.
inline bool path_to(const Element& from, const QString& name, ChildPath& path) {
    const auto& children = from.children();
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        path.push_back(i);
        if (children[i]->name() == name || path_to(*children[i], name, path))
            return true;
        path.pop_back();
    }
    return false;
}

template <class E> E& at_path(E& root, const ChildPath& path) {
    E* e = &root;
    for (int i : path)
        e = e->children()[i].get();
    return *e;
}

} // namespace ui
