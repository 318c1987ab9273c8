#pragma once

#include "ui/element.h"

#include <QString>
#include <QStringList>
#include <memory>

// The pieces the screen layout is built from, and the builders of its panel groups.
namespace layout {

using ui::Arrange;
using ui::Element;
using ui::Kind;

Element& add(Element& parent, Kind kind, const QString& name, const QString& style = {});
Element& panel(Element& parent, const QString& name, Arrange arrange = Arrange::Column,
               const QString& style = {});
Element& label(Element& parent, const QString& name, const QString& style = QStringLiteral("text"));
Element& hidden(Element& e);
Element& button(Element& parent, const QString& name, const QString& style = QStringLiteral("button"));
// A button whose caption is a label that a resource line fills.
Element& captioned(Element& parent, const QString& name, const QString& caption,
                   const QString& style = QStringLiteral("button"));
Element& input(Element& parent, const QString& name);
Element& dropdown(Element& parent, const QString& name);
// A card in front of the main panel, hidden until its flow opens it.
Element& card(Element& screen, const QString& name);
// The row at the top of a card that holds its back control and its title.
Element& header(Element& card);
// A caption above its value.
void field(Element& parent, const QString& caption, Element& (*value)(Element&, const QString&),
           const QString& name);
Element& value_label(Element& parent, const QString& name);
Element& plain_input(Element& parent, const QString& name);
// An input of several lines: the front end lets Enter break a line.
Element& lines_input(Element& parent, const QString& name);
// The four reminder toggles of a record panel, under their heading; each toggle's caption is a label.
void reminders(Element& parent, const QString& heading, const QStringList& captions,
               const QStringList& toggles);
QStringList numbered(const QString& prefix, int first, int count);
QStringList reminder_toggles(const QString& infix);
// A date value with the button that opens its picker beside it.
void picked_date(Element& parent, const QString& caption, const QString& date, const QString& opener);
// A packaged text file; a missing one gives the empty text.
QString read_text(const QString& path);
// A help page as rich text. The packaged page is plain text in blocks parted by an empty line, each
// led by its heading; the headings are marked so that they stand out from the paragraphs.
QString help_page(const QString& text);

void build_main_panel(Element& screen);
void build_browse_bar(Element& main);
void build_settings_panel(Element& screen);
void build_channels_section(Element& body);
std::unique_ptr<Element> build_service_row();
void build_choice_and_lookup(Element& screen);
void build_add_panels(Element& screen);
void build_detail_panels(Element& screen);
void build_market_panels(Element& screen);
std::unique_ptr<Element> build_market_row();
void build_results_panel(Element& screen);
std::unique_ptr<Element> build_result_row();
void build_import_preview(Element& screen);
void build_menu_panels(Element& screen, const QString& assets_folder);
void build_side_menu(Element& screen);
void build_overlays(Element& screen);

} // namespace layout
