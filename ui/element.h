#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ui {

enum class Kind : std::uint8_t { Panel, Label, Input, Dropdown, Toggle, Button, Image, ScrollView, List };

// How a panel places its children; the renderer's only layout hint.
enum class Arrange : std::uint8_t { Column, Row, Stack };

enum class Change { Active, Enabled, Text, Options, Selection, Toggle, Children, Animation, Description };

class Element;

// What a list element shows: row `index` is written into a fresh clone of the row template when
// something needs that row.
class RowSource {
public:
    virtual ~RowSource() = default;
    // Writes record `index` into `row` and attaches the row's handlers.
    virtual void fill_row(Element& row, int index) = 0;
};

// The renderer's view of the tree: told of every change as it happens.
class TreeObserver {
public:
    virtual ~TreeObserver() = default;
    virtual void element_changed(Element& element, Change what) = 0;
    // `element` and its subtree are about to be destroyed.
    virtual void element_removing(Element& element) = 0;
};

// One named element of the screen model. It owns its children; it has no geometry.
class Element {
public:
    Element(Kind kind, QString name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Kind kind() const { return kind_; }
    const QString& name() const { return *name_; }

    bool active() const { return active_; }
    void set_active(bool active);
    // Active together with every ancestor.
    bool shown() const;
    // A disabled control shows but cannot be used; a click on it does nothing.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);

    // Label, input and button caption.
    const QString& text() const { return text_; }
    void set_text(const QString& text);

    // Dropdown.
    const QStringList& options() const { return rare().options; }
    void clear_options();
    void add_option(const QString& option);
    int selected() const { return rare().selected; }
    void select(int index);

    // Toggle.
    bool on() const { return rare().on; }
    void set_on(bool on);

    // What a screen reader says of a control whose look says it without words (an icon-only button,
    // a list without a caption); the empty text when its caption says it.
    const QString& description() const { return rare().description; }
    void set_description(const QString& description);

    // Button; a toggle too, after it is switched.
    void on_click(std::function<void()> handler) { click_ = std::move(handler); }
    void click();

    // Named animation states (the side menu slides with them).
    bool animation_enabled() const { return rare().animation_enabled; }
    void set_animation_enabled(bool enabled) { rare_for_change().animation_enabled = enabled; }
    const QString& animation_state() const { return rare().animation_state; }
    void play(const QString& state);

    // Renderer hints.
    const QString& style() const { return *style_; }
    Element& set_style(const QString& style);
    Arrange arrange() const { return arrange_; }
    Element& set_arrange(Arrange arrange) {
        arrange_ = arrange;
        return *this;
    }

    Element* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
    Element& add(Kind kind, QString name);
    // A deep copy of this element (handlers aside), appended as the last child of `parent`.
    Element& clone_into(Element& parent) const;
    // The first descendant with this name, depth first; null when there is none.
    Element* find(QStringView name) const;
    // Removes this element from its parent and frees it at once.
    void destroy();

    // List: its rows are records, not children. A row's elements are made from the template only when
    // code or the renderer asks for that row; a row that was changed after it was made is kept as it
    // is until the rows are replaced, the others may be dropped and made again.
    void show_rows(const Element& row_template, RowSource& source, int count);
    void remove_rows();
    int row_count() const { return rows_ ? rows_->count : 0; }
    Element& row(int index);
    // Counts every show_rows and remove_rows, so that a holder of an old build can tell it is gone.
    unsigned rows_generation() const { return rows_ ? rows_->generation : 0; }
    // Lives as long as this list: a holder of a build can tell that the list is gone.
    std::weak_ptr<const void> rows_lifetime();
    // The row's position in its list; -1 for an element that is not a row.
    int row_index() const { return row_index_; }
    // The rows picked together (on a desktop: Ctrl- and Shift-click, Ctrl+A), ascending; rows that are
    // replaced or removed are picked no more.
    const std::vector<int>& selected_rows() const;
    // Picks these rows (positions outside the list are left out) and reports a change of the pick.
    void select_rows(std::vector<int> rows);
    // Rows made right now (for tests of the list's memory).
    int made_rows() const { return rows_ ? static_cast<int>(rows_->made.size()) : 0; }
    // The positions of the rows made right now: the only ones a change of their records must reach,
    // since any other is made from the records when it is needed.
    std::vector<int> made_row_indexes() const;

    void set_observer(TreeObserver* observer);
    TreeObserver* observer() const { return observer_; }

private:
    Element(Kind kind, const QString* name, const QString* style);
    Element& adopt(std::unique_ptr<Element> child);
    std::unique_ptr<Element> copy() const;
    void notify(Change what) {
        mark_row_changed();
        if (observer_)
            observer_->element_changed(*this, what);
    }

    // What only dropdowns, toggles, animated panels and described controls need; most elements never
    // allocate it.
    struct Rare {
        QStringList options;
        QString description;
        int selected = -1;
        bool on = false;
        bool animation_enabled = true;
        QString animation_state;
    };
    const Rare& rare() const;
    Rare& rare_for_change();

    struct Rows {
        const Element* row_template = nullptr;
        RowSource* source = nullptr;
        int count = 0;
        unsigned generation = 0;
        std::unordered_map<int, std::unique_ptr<Element>> made;
        std::vector<int> selected;
        std::shared_ptr<const bool> lifetime = std::make_shared<const bool>(true);
    };
    void drop_unchanged_rows(int keep_near);
    void mark_row_changed();

    // Names and styles come from a small fixed set, shared by every clone.
    const QString* name_;
    const QString* style_;
    QString text_;
    std::unique_ptr<Rare> rare_;
    std::unique_ptr<Rows> rows_;
    std::function<void()> click_;
    Element* parent_ = nullptr;
    TreeObserver* observer_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    // Small fields last, together, so that a row of elements stays compact.
    int row_index_ = -1;
    Kind kind_;
    Arrange arrange_ = Arrange::Column;
    bool active_ = true;
    bool enabled_ = true;
    bool row_changed_ = false; // on a row: changed since it was made
};

} // namespace ui
