#pragma once

#include "ui/tree.h"

#include <QWidget>
#include <memory>
#include <unordered_map>
#include <unordered_set>

class RowListModel;
class SideMenuSlide;

// Renders the element tree as Qt widgets: one widget per element (list rows aside, which a list view
// draws), kept in step with the changes the elements report, and Qt's input sent back to the elements.
class Renderer : public ui::TreeObserver {
public:
    explicit Renderer(QWidget& host);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Drops the widgets of the previous tree and builds those of `tree`.
    void attach(ui::Tree& tree);
    // Brings the widgets up to date with what changed since the last call.
    void flush();

    QWidget* widget_of(const ui::Element& element) const;
    // The widget of the panel in front (the last shown child of the screen), which alone takes focus.
    QWidget* front_panel() const;

    void element_changed(ui::Element& element, ui::Change what) override;
    void element_removing(ui::Element& element) override;

private:
    QWidget* create(ui::Element& element, QWidget* parent);
    void place_children(ui::Element& element, QWidget& widget);
    void place_side_menu(ui::Element& element, QWidget& widget);
    void sync(ui::Element& element, QWidget& widget);
    void sync_accessible_name(const ui::Element& element, QWidget& widget);
    void sync_tab(const ui::Element& tab);
    void keep_focus_in_front();
    ui::Element* list_of(ui::Element& element) const;
    void forget(ui::Element& element);

    QWidget& host_;
    ui::Tree* tree_ = nullptr;
    QWidget* root_widget_ = nullptr;
    std::unordered_map<const ui::Element*, QWidget*> widgets_;
    std::unordered_map<const ui::Element*, RowListModel*> lists_;
    std::unordered_map<const ui::Element*, SideMenuSlide*> slides_; // owned by their widgets
    std::unordered_set<ui::Element*> dirty_;
    std::unordered_set<ui::Element*> lists_reset_;
    std::unordered_set<ui::Element*> rows_changed_;
    bool focus_check_pending_ = false;
};
