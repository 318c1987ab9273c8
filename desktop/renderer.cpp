#include "desktop/renderer.h"

#include "desktop/accessible_interfaces.h"
#include "desktop/accessible_names.h"
#include "desktop/calendar_icon.h"
#include "desktop/element_button.h"
#include "desktop/flow_layout.h"
#include "desktop/focus_chain.h"
#include "desktop/market_row_delegate.h"
#include "desktop/measured_label.h"
#include "desktop/palette.h"
#include "desktop/row_list_model.h"
#include "desktop/row_list_view.h"
#include "desktop/row_sale_button.h"
#include "desktop/service_row_delegate.h"
#include "desktop/side_menu_slide.h"
#include "desktop/text_row_delegate.h"
#include "desktop/undo_bar.h"
#include "desktop/wide_layout.h"
#include "desktop/wrapped_text.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;
using ui::Element;
using ui::Kind;

namespace {

// Lists, scroll views and stacks take the height their column leaves over.
bool takes_room(const Element& element) {
    return element.kind() == Kind::List || element.kind() == Kind::ScrollView ||
           (element.kind() == Kind::Panel && element.arrange() == ui::Arrange::Stack);
}

// The button right after `element` among its siblings, if that is what comes next and it can be used.
Element* button_after(const Element& element) {
    const Element* parent = element.parent();
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children();
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == &element) {
            Element* next = siblings[i + 1].get();
            return next->kind() == Kind::Button && next->shown() && next->enabled() ? next : nullptr;
        }
    return nullptr;
}

// The side menu is open while its slide-in is the state it last played.
bool side_menu(const Element& element) {
    return element.style() == u"side-menu";
}
bool opened(const Element& side_menu) {
    return side_menu.animation_state() == u"pencerehareket";
}

// A panel of the screen that shows nothing at the start: hidden, or the side menu while closed.
bool unseen(const Element& panel) {
    return !panel.active() || (side_menu(panel) && !opened(panel));
}

// The overlay (a child of the screen lying over the others) that `element` is part of, or null.
Element* overlay_of(Element& element) {
    Element* e = &element;
    while (e->parent() && e->parent()->parent())
        e = e->parent();
    return e->parent() && e->style() == u"overlay" ? e : nullptr;
}

} // namespace

Renderer::Renderer(QWidget& host) : host_(host) {
    install_accessible_tabs();
    install_accessible_interfaces();
}

Renderer::~Renderer() {
    detach();
}

void Renderer::detach() {
    if (tree_)
        tree_->set_observer(nullptr);
    tree_ = nullptr;
    delete root_widget_;
    root_widget_ = nullptr;
    wide_ = nullptr;
    widgets_.clear();
    lists_.clear();
    slides_.clear();
    dirty_.clear();
    unbuilt_.clear();
    to_build_.clear();
    messages_shown_.clear();
    focus_before_.clear();
    lists_reset_.clear();
    rows_changed_.clear();
}

void Renderer::attach(ui::Tree& tree) {
    detach();
    tree_ = &tree;
    root_widget_ = create(tree.root(), &host_);
    if (auto* layout = host_.layout())
        layout->addWidget(root_widget_);
    // Everything built is shown in one go: polished once and laid out once.
    root_widget_->setVisible(tree.root().active());
    tree.set_observer(this);
}

QWidget* Renderer::built_widget(const Element& element) const {
    auto it = widgets_.find(&element);
    return it == widgets_.end() ? nullptr : it->second;
}

QWidget* Renderer::widget_of(const Element& element) {
    if (QWidget* widget = built_widget(element); widget || !tree_)
        return widget;
    const Element* panel = &element;
    while (panel->parent() && panel->parent() != &tree_->root())
        panel = panel->parent();
    if (auto it = std::find(unbuilt_.begin(), unbuilt_.end(), panel); it != unbuilt_.end())
        build_panel(**it);
    return built_widget(element);
}

// A panel of the screen shown for the first time: built where it would have been at the start, in the
// order of the layout and beneath the panels after it.
void Renderer::build_panel(Element& panel) {
    std::erase(unbuilt_, &panel);
    std::erase(to_build_, &panel);
    QWidget* widget = create(panel, root_widget_);
    int index = 0;
    QWidget* next = nullptr;
    bool passed = false;
    for (const auto& sibling : tree_->root().children()) {
        if (sibling.get() == &panel)
            passed = true;
        else if (QWidget* built = built_widget(*sibling); built && !passed)
            ++index;
        else if (built && !next)
            next = built;
    }
    wide_->insertWidget(index, widget);
    place_on_screen(panel, *widget);
    if (next)
        widget->stackUnder(next);
    else
        widget->raise();
    widget->setVisible(shown_when_placed(panel));
    // Laid out now, as a panel built at the start is: before the focus moves into it and its style
    // changes with that.
    wide_->activate();
}

QWidget* Renderer::create(Element& element, QWidget* parent) {
    QWidget* widget = nullptr;
    // Every widget hands Qt's input back to its element, then shows at once what the handler changed.
    auto after_input = [this] { flush(); };
    switch (element.kind()) {
    case Kind::Panel:
        widget = new PanelFrame(parent);
        break;
    case Kind::Label:
    case Kind::Image: {
        auto* label = new MeasuredLabel(parent);
        // Labels that make one line of text together keep to it; any other label wraps rather than lose
        // its end (a panel's title beside its back button, a toggle's caption).
        label->setWordWrap(!element.parent() || element.parent()->arrange() != ui::Arrange::Row ||
                           element.parent()->children().size() == 1 ||
                           !std::all_of(element.parent()->children().begin(),
                                        element.parent()->children().end(),
                                        [](const auto& child) { return child->kind() == Kind::Label; }));
        widget = label;
        break;
    }
    case Kind::Input: {
        if (element.style() == u"lines-input") {
            auto* lines = new QPlainTextEdit(parent);
            lines->setTabChangesFocus(true); // Tab leaves it, as it leaves every other field
            QObject::connect(lines, &QPlainTextEdit::textChanged, lines, [&element, lines] {
                if (lines->toPlainText() != element.text())
                    element.set_text(lines->toPlainText());
            });
            widget = lines;
            break;
        }
        auto* input = new QLineEdit(parent);
        if (element.style() == u"secret-input")
            input->setEchoMode(QLineEdit::Password); // a password or token is typed, never shown
        // Every change reaches the model, not only typing: dictation and assistive tools set the text
        // through the accessibility interface, which edits nothing by keys.
        QObject::connect(input, &QLineEdit::textChanged, input, [&element](const QString& text) {
            if (element.text() != text)
                element.set_text(text);
        });
        // Enter in a field followed by its button (the name to look up) presses that button.
        QObject::connect(input, &QLineEdit::returnPressed, input, [&element, after_input] {
            if (Element* button = element.style() == u"input" ? button_after(element) : nullptr) {
                button->click();
                after_input();
            }
        });
        widget = input;
        break;
    }
    case Kind::Dropdown: {
        auto* combo = new QComboBox(parent);
        // The bar above the list flows them onto as many lines as the pane needs to show each whole,
        // whatever its choice.
        if (element.style() == u"browse-choice") {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        QObject::connect(combo, &QComboBox::activated, combo, [&element, after_input](int index) {
            element.select(index);
            after_input();
        });
        widget = combo;
        break;
    }
    case Kind::Toggle: {
        auto* toggle = new QCheckBox(parent);
        // Every way of switching it (a click, Space, a screen reader's Toggle action) reaches the model;
        // the renderer's own writes of the model's state change nothing.
        QObject::connect(toggle, &QCheckBox::toggled, toggle, [&element, after_input](bool on) {
            if (element.on() == on)
                return;
            element.set_on(on);
            element.click(); // a toggle that acts at once has a handler; the others keep to the model
            after_input();
        });
        widget = toggle;
        break;
    }
    case Kind::Button: {
        auto clicked = [&element, after_input] {
            element.click();
            after_input();
        };
        ElementButton* button =
            element.style() == u"tab" ? new TabButton(clicked, parent) : new ElementButton(clicked, parent);
        // The buttons for the picked rows share their row's width evenly.
        if (element.style() == u"selection-button" || element.style() == u"selection-danger")
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (element.style() == u"date-button") {
            button->setIcon(calendar_icon(palette::kAccent));
            button->setIconSize(QSize(20, 20));
        }
        widget = button;
        break;
    }
    case Kind::ScrollView: {
        auto* scroll = new QScrollArea(parent);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QFrame;
        content->setObjectName(u"scroll_content"_s);
        scroll->setWidget(content);
        widget = scroll;
        break;
    }
    case Kind::List: {
        auto* view = new RowListView(parent);
        auto* model = new RowListModel(element, view);
        view->on_open([&element, model, after_input](const QModelIndex& index) {
            // Results open nothing: Enter there means done, as the button under them does.
            if (element.style() == u"result-list") {
                if (Element* done = button_after(element))
                    done->click();
                after_input();
            } else if (ui::Element* row = model->row(index)) {
                row->click();
                after_input();
            }
        });
        view->setModel(model);
        // The list's style says what its rows are; every other list holds service rows.
        if (element.style() == u"result-list")
            view->setItemDelegate(new TextRowDelegate(*model, view));
        else if (element.style() == u"market-list")
            view->setItemDelegate(new MarketRowDelegate(*model, view));
        else
            view->setItemDelegate(new ServiceRowDelegate(*model, view));
        view->setUniformItemSizes(true);
        // Rows are as wide as the list; they follow it when the scroll bar comes or goes.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setResizeMode(QListView::Adjust);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        // Service rows can be picked together, for a delete or an export of many.
        if (element.style() == u"service-list") {
            new RowSaleButton(*view, *model, after_input);
            view->keep_current_by([model](const QModelIndex& index) {
                const Element* row = model->row(index);
                const Element* id = row ? row->find(u"ID") : nullptr;
                return id ? id->text() : QString();
            });
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
            QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                             [this, &element, view, after_input] {
                                 // What the element says already; a flush now would run inside this one.
                                 if (applying_selection_)
                                     return;
                                 std::vector<int> rows;
                                 for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
                                     rows.push_back(index.row());
                                 element.select_rows(std::move(rows));
                                 after_input();
                             });
        }
        view->setMouseTracking(true);
        view->setFrameShape(QFrame::NoFrame);
        lists_[&element] = model;
        widget = view;
        break;
    }
    }
    widget->setObjectName(element.name());
    widget->setProperty("class", element.style());
    widgets_[&element] = widget;
    if (element.kind() != Kind::List)
        place_children(element, *widget);
    sync(element, *widget, true);
    return widget;
}

// The main panel holds the list; a record's detail may lie beside it in a wide window.
void Renderer::place_on_screen(const Element& panel, QWidget& widget) {
    if (panel.name() == u"temelpanel")
        wide_->set_list_panel(&widget);
    else if (panel.name() == u"domaindetaypaneli" || panel.name() == u"hosting_gun_paneli")
        wide_->add_beside(&widget);
}

// The side menu's layer has no layout: its slide places the backdrop and the card itself.
void Renderer::place_side_menu(Element& element, QWidget& widget) {
    std::vector<QWidget*> parts;
    for (const auto& child : element.children()) {
        parts.push_back(create(*child, &widget));
        if (!child->active())
            parts.back()->hide();
    }
    if (parts.size() != 2)
        throw std::logic_error("the side menu holds its backdrop and its card");
    slides_[&element] = new SideMenuSlide(widget, *parts[0], *parts[1]);
}

// Whether a child's widget shows once placed: the side menu shows itself while it is open.
bool Renderer::shown_when_placed(const Element& child) const {
    auto slide = slides_.find(&child);
    return slide == slides_.end() ? child.active() : slide->second->open();
}

void Renderer::place_children(Element& element, QWidget& widget) {
    if (element.children().empty())
        return;
    if (side_menu(element)) {
        place_side_menu(element, widget);
        return;
    }
    QWidget* holder = &widget;
    if (auto* scroll = qobject_cast<QScrollArea*>(&widget))
        holder = scroll->widget();
    QLayout* layout = nullptr;
    switch (element.arrange()) {
    case ui::Arrange::Column:
        layout = new QVBoxLayout(holder);
        break;
    case ui::Arrange::Row:
        if (element.style() == u"browse-choices")
            layout = new FlowLayout(holder);
        else
            layout = new QHBoxLayout(holder);
        break;
    case ui::Arrange::Stack: {
        if (tree_ && &element == &tree_->root()) {
            wide_ = new WideLayout(holder);
            layout = wide_;
            break;
        }
        auto* stack = new QStackedLayout(holder);
        stack->setStackingMode(QStackedLayout::StackAll);
        layout = stack;
        break;
    }
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A column packs its children at the top, unless one of them takes the room left; an overlay
    // holds its card in the middle, and a notice its text.
    auto* column = qobject_cast<QVBoxLayout*>(layout);
    const bool centred = element.style() == u"overlay" || element.style() == u"notice";
    if (column && centred)
        column->addStretch(1);
    // A row of labels reads as one line of text, held together in the middle; a label alone in a row
    // takes its width, so that it wraps only when it must.
    auto* row = qobject_cast<QHBoxLayout*>(layout);
    const bool one_line = row && element.children().size() > 1 &&
                          std::all_of(element.children().begin(), element.children().end(),
                                      [](const auto& child) { return child->kind() == Kind::Label; });
    if (one_line)
        row->addStretch(1);
    const bool screen = wide_ && layout == wide_;
    for (const auto& child : element.children()) {
        // A panel the screen does not show at the start waits until it is first shown.
        if (screen && unseen(*child)) {
            unbuilt_.push_back(child.get());
            continue;
        }
        QWidget* child_widget = create(*child, holder);
        if (column && takes_room(*child))
            column->addWidget(child_widget, 1);
        // Beside controls, a label takes the width they leave (a title after its back button).
        else if (row && !one_line && child->kind() == Kind::Label)
            row->addWidget(child_widget, 1);
        else
            layout->addWidget(child_widget);
        // Back controls sit where they are looked for: left.
        if (child->style() == u"back-button")
            layout->setAlignment(child_widget, Qt::AlignLeft | Qt::AlignVCenter);
        if (child->kind() == Kind::Button)
            child_widget->setSizePolicy(child_widget->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        child_widget->raise(); // later children lie on top
        if (layout == wide_)
            place_on_screen(*child, *child_widget);
        // A stacked layout shows what it adds; the rest shows with the screen.
        if (!shown_when_placed(*child))
            child_widget->hide();
    }
    const bool filled = std::any_of(element.children().begin(), element.children().end(),
                                    [](const auto& child) { return takes_room(*child); });
    // A button's caption fills it, so that it sits in its middle.
    if (column && (centred || (!filled && element.kind() != Kind::Button)))
        column->addStretch(1);
    if (one_line)
        row->addStretch(1);
}

void Renderer::sync(Element& element, QWidget& widget, bool created) {
    if (auto slide = slides_.find(&element); slide != slides_.end()) {
        slide->second->go_to(opened(element), element.animation_enabled());
        keep_focus_in_front();
        return;
    }
    const bool appears = element.active() && widget.isHidden();
    const bool leaves = !element.active() && !widget.isHidden();
    if (tree_ && element.parent() == &tree_->root()) {
        // A panel that closes gives the focus back to where it was when the panel opened (the row a
        // record was opened from), before Qt moves it on from the hidden panel by itself.
        if (appears)
            focus_before_[&element] = QApplication::focusWidget();
        else if (auto before = focus_before_.find(&element); leaves && before != focus_before_.end())
            focus_back_ = before->second;
    }
    // Shown one by one as they are made, widgets would each be polished and laid out on their own.
    if (!created || !element.active())
        widget.setVisible(element.active());
    widget.setEnabled(element.enabled());
    if (appears && element.style() == u"undo-bar")
        undo_bar_shown(widget);
    if (appears && element.style() == u"overlay")
        messages_shown_.insert(&element);
    if (tree_ && element.parent() == &tree_->root()) {
        // A detail panel that opens or closes moves the list beside it at once, not a frame later.
        if (wide_ && !wide_->geometry().isEmpty())
            wide_->setGeometry(wide_->geometry());
        keep_focus_in_front();
    }
    sync_accessible_name(element, widget);
    switch (element.kind()) {
    case Kind::Label: {
        auto& label = static_cast<QLabel&>(widget);
        const bool prose = label.wordWrap() && !Qt::mightBeRichText(element.text());
        label.setText(prose ? without_stub_lines(element.text()) : element.text());
        if (element.style() == u"dialog-text")
            if (Element* overlay = overlay_of(element); overlay && overlay->active())
                messages_shown_.insert(overlay);
        if (element.style() == u"field-value")
            label.setAccessibleName(accessible_name(element));
        if (const Element* control = control_named_by(element))
            if (QWidget* control_widget = built_widget(*control))
                control_widget->setAccessibleName(accessible_name(*control));
        break;
    }
    case Kind::Input: {
        if (auto* lines = qobject_cast<QPlainTextEdit*>(&widget)) {
            if (lines->toPlainText() != element.text())
                lines->setPlainText(element.text());
            break;
        }
        auto& input = static_cast<QLineEdit&>(widget);
        if (input.text() != element.text())
            input.setText(element.text());
        // A field without a caption above it says what it takes inside itself.
        input.setPlaceholderText(element.description());
        break;
    }
    case Kind::Dropdown: {
        auto& combo = static_cast<QComboBox&>(widget);
        QStringList current;
        for (int i = 0; i < combo.count(); ++i)
            current.append(combo.itemText(i));
        if (current != element.options()) {
            combo.clear();
            combo.addItems(element.options());
        }
        combo.setCurrentIndex(element.selected() < combo.count() ? element.selected() : -1);
        break;
    }
    case Kind::Toggle:
        static_cast<QCheckBox&>(widget).setChecked(element.on());
        static_cast<QCheckBox&>(widget).setText(element.text());
        break;
    case Kind::Button:
        // A button that holds labels shows them; its own text would lie under them.
        if (element.children().empty())
            static_cast<QPushButton&>(widget).setText(element.text());
        sync_tab(element);
        break;
    case Kind::Image:
        if (element.parent())
            sync_tab(*element.parent());
        break;
    case Kind::List:
        sync_selection(element, static_cast<QAbstractItemView&>(widget));
        break;
    case Kind::Panel:
    case Kind::ScrollView:
        break;
    }
}

void Renderer::sync_accessible_name(const Element& element, QWidget& widget) {
    switch (element.kind()) {
    case Kind::Button:
    case Kind::Toggle:
    case Kind::Input:
    case Kind::Dropdown:
        widget.setAccessibleName(accessible_name(element));
        break;
    case Kind::List:
        widget.setAccessibleName(element.description());
        break;
    default:
        return;
    }
    // A sign on a button says what it does to the eye only after a moment's thought; the tip says it.
    if (element.kind() == Kind::Button && element.children().empty() &&
        (!static_cast<QPushButton&>(widget).icon().isNull() || !element.text().isEmpty()))
        widget.setToolTip(element.description());
}

// The view picks what the element says is picked (a delete lets go of its rows, say).
void Renderer::sync_selection(const Element& list, QAbstractItemView& view) {
    QItemSelectionModel* model = view.selectionModel();
    if (!model || view.selectionMode() != QAbstractItemView::ExtendedSelection)
        return;
    std::vector<int> shown;
    for (const QModelIndex& index : model->selectedIndexes())
        shown.push_back(index.row());
    std::sort(shown.begin(), shown.end());
    if (shown == list.selected_rows())
        return;
    QItemSelection picked;
    for (int row : list.selected_rows())
        picked.select(view.model()->index(row, 0), view.model()->index(row, 0));
    applying_selection_ = true;
    model->select(picked, QItemSelectionModel::ClearAndSelect);
    applying_selection_ = false;
}

// A tab is selected while its highlight shows.
void Renderer::sync_tab(const Element& tab) {
    if (tab.kind() != Kind::Button || tab.style() != u"tab")
        return;
    auto* button = dynamic_cast<TabButton*>(built_widget(tab));
    if (!button)
        return;
    const auto highlight = std::find_if(tab.children().begin(), tab.children().end(),
                                        [](const auto& child) { return child->style() == u"tab-highlight"; });
    button->set_selected(highlight != tab.children().end() && (*highlight)->active());
}

QWidget* Renderer::front_panel() const {
    if (!tree_)
        return nullptr;
    const auto& panels = tree_->root().children();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (QWidget* widget = built_widget(**it); widget && !widget->isHidden())
            return widget;
    return nullptr;
}

bool Renderer::escape_results() {
    QWidget* front = front_panel();
    for (const auto& [list, model] : lists_) {
        QWidget* view = built_widget(*list);
        if (list->style() != u"result-list" || !front || !view || !view->isVisible() ||
            !front->isAncestorOf(view))
            continue;
        Element* done = button_after(*list);
        if (!done)
            return false;
        done->click();
        flush();
        return true;
    }
    return false;
}

QWidget* Renderer::focus_scope() const {
    return wide_ && wide_->open_beside() ? root_widget_ : front_panel();
}

// Panels open and close several at a time; the focus moves once they have settled.
void Renderer::keep_focus_in_front() {
    if (focus_check_pending_)
        return;
    focus_check_pending_ = true;
    QTimer::singleShot(0, &host_, [this] {
        focus_check_pending_ = false;
        QWidget* front = focus_scope();
        if (!front || !host_.isActiveWindow())
            return;
        if (QWidget* back = std::exchange(focus_back_, nullptr);
            back && back->isVisible() && back->isEnabled() && front->isAncestorOf(back)) {
            back->setFocus(Qt::OtherFocusReason);
            placed_focus_ = back;
            return;
        }
        keep_focus_in(*front, placed_focus_);
    });
}

// The list that `element` is a row of, or lies inside a row of.
Element* Renderer::list_of(Element& element) const {
    for (Element* e = element.parent(); e; e = e->parent())
        if (e->kind() == Kind::List)
            return e;
    return nullptr;
}

void Renderer::element_changed(Element& element, ui::Change what) {
    if (element.kind() == Kind::List && what == ui::Change::Children) {
        lists_reset_.insert(&element);
        return;
    }
    if (widgets_.count(&element)) {
        dirty_.insert(&element);
        return;
    }
    const bool shows = (what == ui::Change::Active || what == ui::Change::Animation) && !unseen(element);
    if (shows && std::find(unbuilt_.begin(), unbuilt_.end(), &element) != unbuilt_.end()) {
        to_build_.push_back(&element);
        return;
    }
    if (Element* list = list_of(element); list && !lists_reset_.count(list)) {
        Element* row = &element;
        while (row->parent() != list)
            row = row->parent();
        rows_changed_.insert({list, row->row_index()});
    }
}

void Renderer::forget(Element& element) {
    widgets_.erase(&element);
    lists_.erase(&element);
    slides_.erase(&element);
    dirty_.erase(&element);
    std::erase(unbuilt_, &element);
    std::erase(to_build_, &element);
    messages_shown_.erase(&element);
    focus_before_.erase(&element);
    std::erase_if(rows_changed_, [&element](const auto& row) { return row.first == &element; });
    for (const auto& child : element.children())
        forget(*child);
}

void Renderer::element_removing(Element& element) {
    QWidget* widget = built_widget(element);
    forget(element);
    delete widget;
}

bool Renderer::flush() {
    const bool changed =
        !to_build_.empty() || !lists_reset_.empty() || !rows_changed_.empty() || !dirty_.empty();
    while (!to_build_.empty())
        build_panel(*to_build_.front());
    if (!lists_reset_.empty())
        keep_focus_in_front(); // a list that fills may take the focus
    for (Element* list : lists_reset_) {
        if (auto it = lists_.find(list); it != lists_.end())
            it->second->reset();
    }
    for (const auto& [list, index] : rows_changed_) {
        if (!lists_reset_.count(list))
            if (auto it = lists_.find(list); it != lists_.end())
                it->second->row_changed(index);
    }
    lists_reset_.clear();
    rows_changed_.clear();
    for (Element* element : dirty_)
        if (QWidget* widget = built_widget(*element))
            sync(*element, *widget);
    dirty_.clear();
    // Once every text of the step is in place.
    for (Element* overlay : std::exchange(messages_shown_, {}))
        if (QWidget* widget = built_widget(*overlay))
            announce_message(*widget, tell_);
    return changed;
}
