/*
 * Works out spoken names from the element tree, and in the other direction finds the control that
 * a label helps to name. Captions are found by position: the label directly before a control, or
 * before the row that the control opens. The two directions mirror each other, so a change to the
 * position rules in one has to be made in the other as well.
 */
#include "desktop/accessible_names.h"

using namespace Qt::StringLiterals;
using ui::Element;
using ui::Kind;

namespace {

// Walks the subtree depth first and adds each label's words to `name`, one blank between them. An
// inactive or icon child is skipped together with everything below it.
void append_caption(const Element& element, QString& name) {
    for (const auto& child : element.children()) {
        if (!child->active())
            continue;
        // A glyph beside a caption ("www", "☁") is for the eye; read aloud it is noise before the words.
        if (child->style().endsWith(u"-icon"))
            continue;
        if (child->kind() == Kind::Label && !child->text().trimmed().isEmpty()) {
            if (!name.isEmpty())
                name += u' ';
            name += child->text().simplified();
        }
        append_caption(*child, name);
    }
}

// The label just before `element` among its siblings: a field's caption, a toggle's text.
const Element* caption_before(const Element& element) {
    const Element* parent = element.parent();
    if (!parent)
        return nullptr;
    // Only the immediate neighbour counts: in label, input, dropdown, the input gets the label as
    // its caption and the dropdown gets null.
    const Element* before = nullptr;
    for (const auto& sibling : parent->children()) {
        if (sibling.get() == &element)
            return before && before->kind() == Kind::Label ? before : nullptr;
        before = sibling.get();
    }
    return nullptr;
}

const Element* control_after(const Element& label) {
    const Element* parent = label.parent();
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children();
    // Written as i + 1 < size because size() - 1 would wrap round on an empty unsigned count. A
    // label that comes last has no control after it.
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i) {
        if (siblings[i].get() != &label)
            continue;
        const Element* next = siblings[i + 1].get();
        // A row that opens with its control (a date field before its picker button).
        if (next->kind() == Kind::Panel && !next->children().empty())
            next = next->children().front().get();
        // A label styled "field-value" counts as a control here because accessible_name reads it
        // together with its caption.
        const Kind kind = next->kind();
        return kind == Kind::Toggle || kind == Kind::Input || kind == Kind::Dropdown ||
                       (kind == Kind::Label && next->style() == u"field-value")
                   ? next
                   : nullptr;
    }
    return nullptr;
}

} // namespace

QString accessible_name(const Element& element) {
    // An explicit description overrides every rule below, whatever the kind of element.
    if (!element.description().isEmpty())
        return element.description();
    switch (element.kind()) {
    case Kind::Button: {
        QString name;
        append_caption(element, name);
        return name.isEmpty() ? element.text().simplified() : name;
    }
    case Kind::Toggle:
    case Kind::Input:
    case Kind::Dropdown:
        // Only a toggle's own text names it; the text of an input or dropdown is passed over and
        // its caption is looked for.
        if (element.kind() == Kind::Toggle && !element.text().isEmpty())
            return element.text().simplified();
        if (const Element* caption = caption_before(element))
            return caption->text().simplified();
        // Only the first element of a row takes the caption before the row; a picker button after
        // it must not. The row has at least one child, this element, so front() is valid.
        if (const Element* row = element.parent();
            row && row->kind() == Kind::Panel && row->children().front().get() == &element)
            if (const Element* caption = caption_before(*row))
                return caption->text().simplified();
        return {};
    case Kind::Label:
        // A value shown under its caption ("Days left", then 37) is read as one: "Days left: 37".
        if (element.style() == u"field-value" && !element.text().trimmed().isEmpty())
            if (const Element* caption = caption_before(element))
                return caption->text().simplified() + u": "_s + element.text().simplified();
        return {};
    default:
        return {};
    }
}

const Element* control_named_by(const Element& label) {
    // A button at any height above the label claims it, since the button's name gathers its inner
    // labels. A list met first ends the search, so a label in a list row does not name something
    // outside the list.
    for (const Element* e = label.parent(); e; e = e->parent()) {
        if (e->kind() == Kind::Button)
            return e;
        if (e->kind() == Kind::List)
            return nullptr;
    }
    return control_after(label);
}
