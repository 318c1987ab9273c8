/*
 * Changes, copies and searches the element tree, and makes list rows on demand. A setter stores
 * its value, then calls notify, which marks the enclosing list row as changed and tells the
 * observer if one is set. Children belong to their parent's vector, while rows live apart in a map
 * and are copied from a template, then filled by the source, when first asked for. The changed
 * mark later decides which rows may be dropped to save memory.
 */
#include "ui/element.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace ui {

namespace {

// The set's nodes keep their address when it grows and nothing is erased, so a returned pointer
// stays valid for every element that shares it. The lock covers the insertion, as the set is
// common to all threads.
const QString* intern(const QString& text) {
    static std::mutex guard;
    static std::unordered_set<QString> texts;
    std::lock_guard lock(guard);
    return &*texts.insert(text).first;
}

} // namespace

Element::Element(Kind kind, QString name) : name_(intern(name)), style_(intern(QString())), kind_(kind) {}

// Takes pointers that `intern` has already returned, so copying a template needs neither the lock
// nor a lookup.
Element::Element(Kind kind, const QString* name, const QString* style)
    : name_(name), style_(style), kind_(kind) {}

Element& Element::set_style(const QString& style) {
    style_ = intern(style);
    return *this;
}

// Elements without a Rare read one shared set of defaults, so reading never allocates. Setters
// that compare first gain too: select(-1) on a new element equals the default and returns.
const Element::Rare& Element::rare() const {
    static const Rare defaults;
    return rare_ ? *rare_ : defaults;
}

Element::Rare& Element::rare_for_change() {
    if (!rare_)
        rare_ = std::make_unique<Rare>();
    return *rare_;
}

Element::~Element() = default;

void Element::set_active(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    notify(Change::Active);
}

void Element::set_enabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    notify(Change::Enabled);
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
    rare_for_change().options.clear();
    notify(Change::Options);
}

void Element::add_option(const QString& option) {
    rare_for_change().options.append(option);
    notify(Change::Options);
}

void Element::select(int index) {
    if (selected() == index)
        return;
    rare_for_change().selected = index;
    notify(Change::Selection);
}

void Element::set_on(bool on) {
    if (this->on() == on)
        return;
    rare_for_change().on = on;
    notify(Change::Toggle);
}

void Element::set_description(const QString& description) {
    if (this->description() == description)
        return;
    rare_for_change().description = description;
    notify(Change::Description);
}

void Element::click() {
    if (click_ && enabled_)
        click_();
}

// Reported even when the state is the same as before, so a state can be played again.
void Element::play(const QString& state) {
    rare_for_change().animation_state = state;
    notify(Change::Animation);
}

Element& Element::add(Kind kind, QString name) {
    return adopt(std::make_unique<Element>(kind, std::move(name)));
}

// Handlers, the observer and any list rows are left out: the twin starts detached, and `adopt` or
// `row` connects it.
std::unique_ptr<Element> Element::copy() const {
    auto twin = std::unique_ptr<Element>(new Element(kind_, name_, style_));
    twin->active_ = active_;
    twin->enabled_ = enabled_;
    twin->text_ = text_;
    if (rare_)
        twin->rare_ = std::make_unique<Rare>(*rare_);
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
    // Added before the notification, so that the observer already finds the child in the tree.
    children_.push_back(std::move(child));
    notify(Change::Children);
    return *children_.back();
}

void Element::set_observer(TreeObserver* observer) {
    observer_ = observer;
    for (auto& child : children_)
        child->set_observer(observer);
    // Made rows are not among the children, so they need their own pass.
    if (rows_)
        for (auto& [index, row] : rows_->made)
            row->set_observer(observer);
}

namespace {

// Rows that nothing changed are dropped once more than this many are made: a list scrolled from
// end to end holds only what is near the view.
constexpr int kKeptRows = 256;

} // namespace

// Makes no row yet. The template and the source are kept as plain pointers and used by later `row`
// calls, so both must outlive these rows.
void Element::show_rows(const Element& row_template, RowSource& source, int count) {
    if (!rows_)
        rows_ = std::make_unique<Rows>();
    rows_->made.clear();
    rows_->row_template = &row_template;
    rows_->source = &source;
    rows_->count = count;
    rows_->selected.clear();
    ++rows_->generation;
    notify(Change::Children);
}

const std::vector<int>& Element::selected_rows() const {
    static const std::vector<int> none;
    return rows_ ? rows_->selected : none;
}

void Element::select_rows(std::vector<int> rows) {
    const int count = row_count();
    // With 5 rows, {4, -1, 2, 4, 7} becomes {2, 4}; the sort must come before `unique`, which
    // removes only neighbouring duplicates.
    std::erase_if(rows, [count](int r) { return r < 0 || r >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows == selected_rows())
        return;
    if (!rows_)
        rows_ = std::make_unique<Rows>();
    rows_->selected = std::move(rows);
    notify(Change::Selection);
}

std::weak_ptr<const void> Element::rows_lifetime() {
    if (!rows_)
        rows_ = std::make_unique<Rows>();
    return rows_->lifetime;
}

void Element::remove_rows() {
    if (!rows_)
        return;
    rows_->made.clear();
    rows_->count = 0;
    rows_->selected.clear();
    ++rows_->generation;
    notify(Change::Children);
}

std::vector<int> Element::made_row_indexes() const {
    std::vector<int> out;
    if (rows_)
        for (const auto& [index, row] : rows_->made)
            out.push_back(index);
    return out;
}

// Needs an earlier `show_rows`, and does not check `index` against the count. Making a row may
// drop others, so a reference to an unchanged row may not outlast the next call.
Element& Element::row(int index) {
    auto& made = rows_->made;
    if (auto it = made.find(index); it != made.end())
        return *it->second;
    if (static_cast<int>(made.size()) >= kKeptRows)
        drop_unchanged_rows(index);
    auto row = rows_->row_template->copy();
    row->parent_ = this;
    rows_->source->fill_row(*row, index);
    // Only now a row: what the source wrote is how it was made, not a change.
    row->row_index_ = index;
    row->set_observer(observer_);
    return *made.emplace(index, std::move(row)).first->second;
}

// Keeps changed rows and those within 64 positions of `keep_near`. With unchanged rows 0 to 255
// made and row 256 asked for, 0 to 191 go and 192 to 255 stay. Changed rows can hold the total
// above the limit.
void Element::drop_unchanged_rows(int keep_near) {
    std::erase_if(rows_->made, [keep_near](const auto& entry) {
        return !entry.second->row_changed_ && std::abs(entry.first - keep_near) > kKeptRows / 4;
    });
}

void Element::mark_row_changed() {
    for (Element* e = this; e; e = e->parent_) {
        if (e->row_index_ >= 0) {
            e->row_changed_ = true;
            return;
        }
    }
}

Element* Element::find(QStringView name) const {
    for (const auto& child : children_) {
        if (*child->name_ == name)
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
    auto it =
        std::find_if(siblings.rbegin(), siblings.rend(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.rend())
        return;
    // A reverse iterator's base lies one past its element, hence the `next`. Afterwards only the
    // local `parent` may be used, as the members are gone.
    siblings.erase(std::next(it).base()); // frees this element
    parent->notify(Change::Children);
}

} // namespace ui
