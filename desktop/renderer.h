#pragma once

#include "ui/tree.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QAbstractItemView;
class RowListModel;
class SideMenuSlide;
class WideLayout;

// Renders the element tree as Qt widgets: one widget per element (list rows aside, which a list view
// draws), kept in step with the changes the elements report, and Qt's input sent back to the elements.
class Renderer : public ui::TreeObserver {
public:
    explicit Renderer(QWidget& host);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the widgets of `tree`, which must outlive them or be detached first.
    void attach(ui::Tree& tree);
    // Lets go of the tree and drops its widgets; call it before the tree is destroyed.
    void detach();
    // Brings the widgets up to date with what changed since the last call; true when anything had.
    bool flush();

    // The widget of `element`. A panel not shown yet is built for it first (hidden while it is).
    QWidget* widget_of(const ui::Element& element);
    // The widget of the panel in front (the last shown child of the screen), which alone takes focus.
    QWidget* front_panel() const;
    // Where the keyboard focus may go: the panel in front, or in a wide window the list and the open
    // record's detail beside it.
    QWidget* focus_scope() const;
    // Escape on results that only tell (where the device's back key does nothing) means done, as their
    // button does: true when it pressed that button.
    bool escape_results();
    // Puts the focus into the panel in front, unless the user has put it there already.
    void keep_focus_in_front();

    // Where the renderer's own accessibility events go: to the screen reader, or to a test.
    void tell_accessibility(std::function<void(QAccessibleEvent*)> tell) { tell_ = std::move(tell); }

    void element_changed(ui::Element& element, ui::Change what) override;
    void element_removing(ui::Element& element) override;

private:
    QWidget* built_widget(const ui::Element& element) const;
    QWidget* create(ui::Element& element, QWidget* parent);
    void place_children(ui::Element& element, QWidget& widget);
    bool shown_when_placed(const ui::Element& child) const;
    void place_on_screen(const ui::Element& panel, QWidget& widget);
    void build_panel(ui::Element& panel);
    void place_side_menu(ui::Element& element, QWidget& widget);
    // `created`: the widget is new, and shows with its panel once that is laid out.
    void sync(ui::Element& element, QWidget& widget, bool created = false);
    void sync_accessible_name(const ui::Element& element, QWidget& widget);
    void sync_tab(const ui::Element& tab);
    void sync_selection(const ui::Element& list, QAbstractItemView& view);
    ui::Element* list_of(ui::Element& element) const;
    void forget(ui::Element& element);

    QWidget& host_;
    ui::Tree* tree_ = nullptr;
    QWidget* root_widget_ = nullptr;
    WideLayout* wide_ = nullptr; // the root widget's layout
    std::unordered_map<const ui::Element*, QWidget*> widgets_;
    std::unordered_map<const ui::Element*, RowListModel*> lists_;
    std::unordered_map<const ui::Element*, SideMenuSlide*> slides_; // owned by their widgets
    std::unordered_set<ui::Element*> dirty_;
    // The screen's panels not shown so far, which have no widgets yet; those just shown are built in
    // the next flush.
    std::vector<ui::Element*> unbuilt_;
    std::vector<ui::Element*> to_build_;
    std::unordered_set<ui::Element*> messages_shown_; // overlays whose message came to the front
    std::unordered_set<ui::Element*> lists_reset_;
    // Rows changed in place, as (list, row index): a row's elements may be dropped and made again.
    std::set<std::pair<ui::Element*, int>> rows_changed_;
    bool focus_check_pending_ = false;
    bool applying_selection_ = false; // the view is given the element's pick, not the user's
    QPointer<QWidget> placed_focus_;  // where the focus was put, not by the user
    // Where the focus was when each panel of the screen came to the front, and where it goes back to
    // once the panel that closed last had settled.
    std::unordered_map<const ui::Element*, QPointer<QWidget>> focus_before_;
    QPointer<QWidget> focus_back_;
    std::function<void(QAccessibleEvent*)> tell_ = QAccessible::updateAccessibility;
};
