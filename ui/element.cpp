#include "ui/element.h"

#include <algorithm>

namespace ui {

Element::Element(Kind kind, QString name) : kind_(kind), name_(std::move(name)) {}

Element::~Element() = default;

void Element::set_active(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    notify(Change::Active);
}

bool Element::shown() const {
    for (const Element* e = this; e; e = e->parent_)
        if (!e->active_)
            return false;
    return true;
}

void Element::set_text(const QString& text) {
    if (text_ == text)
        return;
    text_ = text;
    notify(Change::Text);
}

// The selection stays where it was: a list refilled in another language keeps its choice.
void Element::clear_options() {
    options_.clear();
    notify(Change::Options);
}

void Element::add_option(const QString& option) {
    options_.append(option);
    notify(Change::Options);
}

void Element::select(int index) {
    if (selected_ == index)
        return;
    selected_ = index;
    notify(Change::Selection);
}

void Element::set_on(bool on) {
    if (on_ == on)
        return;
    on_ = on;
    notify(Change::Toggle);
}

void Element::click() {
    if (click_)
        click_();
}

void Element::play(const QString& state) {
    animation_state_ = state;
    notify(Change::Animation);
}

Element& Element::add(Kind kind, QString name) {
    return adopt(std::make_unique<Element>(kind, std::move(name)));
}

std::unique_ptr<Element> Element::copy() const {
    auto twin = std::make_unique<Element>(kind_, name_);
    twin->active_ = active_;
    twin->text_ = text_;
    twin->options_ = options_;
    twin->selected_ = selected_;
    twin->on_ = on_;
    twin->animation_enabled_ = animation_enabled_;
    twin->animation_state_ = animation_state_;
    twin->style_ = style_;
    twin->arrange_ = arrange_;
    twin->children_.reserve(children_.size());
    for (const auto& child : children_) {
        auto child_twin = child->copy();
        child_twin->parent_ = twin.get();
        twin->children_.push_back(std::move(child_twin));
    }
    return twin;
}

Element& Element::clone_into(Element& parent) const {
    return parent.adopt(copy());
}

Element& Element::adopt(std::unique_ptr<Element> child) {
    child->parent_ = this;
    child->set_observer(observer_);
    children_.push_back(std::move(child));
    notify(Change::Children);
    return *children_.back();
}

void Element::set_observer(TreeObserver* observer) {
    observer_ = observer;
    for (auto& child : children_)
        child->set_observer(observer);
}

Element* Element::find(QStringView name) const {
    for (const auto& child : children_) {
        if (child->name_ == name)
            return child.get();
        if (Element* found = child->find(name))
            return found;
    }
    return nullptr;
}

void Element::destroy() {
    Element* parent = parent_;
    if (!parent)
        return;
    if (observer_)
        observer_->element_removing(*this);
    auto& siblings = parent->children_;
    // Lists remove their rows from the back, so search from there.
    auto it = std::find_if(siblings.rbegin(), siblings.rend(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.rend())
        return;
    siblings.erase(std::next(it).base()); // frees this element
    parent->notify(Change::Children);
}

} // namespace ui
