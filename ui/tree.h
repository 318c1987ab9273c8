#pragma once

#include "ui/element.h"

namespace ui {

// The screen: a root element and the renderer that watches it.
class Tree {
public:
    Tree() : root_(std::make_unique<Element>(Kind::Panel, QStringLiteral("ekran"))) {}
    Element& root() { return *root_; }
    const Element& root() const { return *root_; }
    void set_observer(TreeObserver* observer) { root_->set_observer(observer); }
    Element* find(QStringView name) const { return root_->find(name); }

private:
    std::unique_ptr<Element> root_;
};

} // namespace ui
