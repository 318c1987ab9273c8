/*
 * Supplies the small builders from which the screen's element tree is put together. Each element
 * is made through add, which creates the child under its parent, styles it and hands back a
 * reference, so that a call can be nested in another or serve as the next parent. The larger
 * builders join a caption, a row or a button to a value and derive inner names from the names
 * passed in. Nothing is kept between calls.
 */
#include "app/layout_parts.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace layout {

// An empty style falls back to the name, so a panel made without one is styled by its own name.
Element& add(Element& parent, Kind kind, const QString& name, const QString& style) {
    Element& e = parent.add(kind, name);
    e.set_style(style.isEmpty() ? name : style);
    return e;
}

Element& panel(Element& parent, const QString& name, Arrange arrange, const QString& style) {
    return add(parent, Kind::Panel, name, style).set_arrange(arrange);
}

Element& label(Element& parent, const QString& name, const QString& style) {
    return add(parent, Kind::Label, name, style);
}

QString read_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

QString help_page(const QString& text) {
    QString page;
    // Line ends are unified first: with CRLF kept, an empty line would not match the two-newline
    // separator and the page would stay one block.
    for (const QString& block : QString(text).replace(u"\r\n"_s, u"\n"_s).split(u"\n\n"_s)) {
        QStringList lines = block.trimmed().split(u'\n');
        // Splitting an empty block still gives one empty line, so first() has something to read.
        // Extra empty lines in the page lead here.
        if (lines.first().isEmpty())
            continue;
        page += u"<h3>"_s + lines.takeFirst().trimmed().toHtmlEscaped() + u"</h3>"_s;
        if (!lines.isEmpty()) {
            // Escaped before the join, so that angle brackets in the text show as written while
            // the breaks between lines stay markup.
            for (QString& line : lines)
                line = line.trimmed().toHtmlEscaped();
            page += u"<p>"_s + lines.join(u"<br>"_s) + u"</p>"_s;
        }
    }
    return page;
}

Element& hidden(Element& e) {
    e.set_active(false);
    return e;
}

Element& button(Element& parent, const QString& name, const QString& style) {
    return add(parent, Kind::Button, name, style);
}

// The caption's style follows the button's: "primary" gives its label "primary-text".
Element& captioned(Element& parent, const QString& name, const QString& caption, const QString& style) {
    Element& b = button(parent, name, style);
    label(b, caption, style + u"-text"_s);
    return b;
}

Element& input(Element& parent, const QString& name) {
    return add(parent, Kind::Input, name, u"input"_s);
}

Element& dropdown(Element& parent, const QString& name) {
    return add(parent, Kind::Dropdown, name, u"dropdown"_s);
}

Element& card(Element& screen, const QString& name) {
    return hidden(panel(screen, name, Arrange::Column, u"panel"_s));
}

Element& header(Element& card) {
    return panel(card, card.name() + u"_baslik"_s, Arrange::Row, u"panel-header"_s);
}

// Default arguments are not part of a function pointer's type, so label itself does not fit here;
// value_label wraps it with two parameters.
void field(Element& parent, const QString& caption, Element& (*value)(Element&, const QString&),
           const QString& name) {
    label(parent, caption, u"field-caption"_s);
    value(parent, name);
}

Element& value_label(Element& parent, const QString& name) {
    return label(parent, name, u"field-value"_s);
}

Element& plain_input(Element& parent, const QString& name) {
    return input(parent, name);
}

Element& lines_input(Element& parent, const QString& name) {
    return add(parent, Kind::Input, name, u"lines-input"_s);
}

// Captions and toggles pair by position. The loop counts the toggles alone, so captions must be at
// least as long.
void reminders(Element& parent, const QString& heading, const QStringList& captions,
               const QStringList& toggles) {
    label(parent, heading, u"section-caption"_s);
    for (qsizetype k = 0; k < toggles.size(); ++k) {
        Element& row = panel(parent, toggles[k] + u"_satiri"_s, Arrange::Row, u"toggle-row"_s);
        label(row, captions[k], u"toggle-text"_s);
        add(row, Kind::Toggle, toggles[k], u"toggle"_s);
    }
}

// For example "dep_t", 7 and 4 give dep_t7 to dep_t10.
QStringList numbered(const QString& prefix, int first, int count) {
    QStringList names;
    for (int k = 0; k < count; ++k)
        names.append(prefix + QString::number(first + k));
    return names;
}

// The infix keeps the panels' toggles apart: "host_" gives toggle_host_3gun, an empty one
// toggle_3gun. Captions must come in this same order.
QStringList reminder_toggles(const QString& infix) {
    return {u"toggle_"_s + infix + u"3gun"_s, u"toggle_"_s + infix + u"7gun"_s,
            u"toggle_"_s + infix + u"15gun"_s, u"toggle_"_s + infix + u"30gun"_s};
}

void picked_date(Element& parent, const QString& caption, const QString& date, const QString& opener) {
    label(parent, caption, u"field-caption"_s);
    Element& row = panel(parent, date + u"_satiri"_s, Arrange::Row, u"date-row"_s);
    // A date may be typed as well as picked.
    add(row, Kind::Input, date, u"date-input"_s);
    // The front end draws a calendar on it; its accessible name says what it does.
    button(row, opener, u"date-button"_s);
}

} // namespace layout
