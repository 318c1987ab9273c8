#include "app/layout_parts.h"

using namespace Qt::StringLiterals;

namespace layout {

// Above the service list: the search box on a line of its own, so that a phone-wide window keeps room
// for what is typed, and the two filters and the order under it.
void build_browse_bar(Element& main) {
    Element& bar = panel(main, u"browse_bar"_s, Arrange::Column, u"browse-bar"_s);
    add(bar, Kind::Input, u"search_box"_s, u"search-box"_s);
    Element& choices = panel(bar, u"browse_choices"_s, Arrange::Row, u"browse-choices"_s);
    for (const QString& name : {u"kind_filter"_s, u"within_filter"_s, u"order_choice"_s})
        add(choices, Kind::Dropdown, name, u"browse-choice"_s);
    // While rows are picked together: how many, and what can be done with them all.
    // The count on a line of its own and the buttons under it, so that long captions fit a phone's width.
    Element& picked = hidden(panel(bar, u"selection_bar"_s, Arrange::Column, u"selection-bar"_s));
    label(picked, u"selection_count"_s, u"selection-count"_s);
    Element& actions = panel(picked, u"selection_actions"_s, Arrange::Row, u"selection-actions"_s);
    captioned(actions, u"selection_export"_s, u"selection_export_text"_s, u"selection-button"_s);
    captioned(actions, u"selection_delete"_s, u"selection_delete_text"_s, u"selection-danger"_s);
}

} // namespace layout
