/*
 * Builds the main panel, from the top bar down to the bottom bar, and separately the template for
 * one row of its service list. The panel is added straight into the screen that is passed in,
 * while the row is returned on its own and belongs to the caller. Most labels are created without
 * text, so their names are what other code has to find them by. Parts that depend on a state, such
 * as the notices and the undo bar, are built at once but start inactive.
 */
#include "app/layout_parts.h"

using namespace Qt::StringLiterals;

namespace layout {

void build_main_panel(Element& screen) {
    // Made with panel and not card, so it is not hidden at the start as the cards are. It has no
    // style of its own and takes its name as one.
    Element& main = panel(screen, u"temelpanel"_s);

    Element& top = panel(main, u"ust_bar"_s, Arrange::Row, u"topbar"_s);
    add(top, Kind::Button, u"hareketebasla"_s, u"menu-button"_s).set_text(u"☰"_s);
    label(top, u"baslik"_s, u"title"_s).set_text(u"Vade"_s);
    label(top, u"gununtarihi_text"_s, u"date"_s);

    Element& counters = panel(main, u"sayaclar"_s, Arrange::Row, u"counters"_s);
    Element& domains = panel(counters, u"domain_sayaci"_s, Arrange::Column, u"counter"_s);
    label(domains, u"toplamdomainsayisi"_s, u"counter-value"_s);
    label(domains, u"tp_t3"_s, u"counter-caption"_s);
    Element& hostings = panel(counters, u"hosting_sayaci"_s, Arrange::Column, u"counter"_s);
    label(hostings, u"toplamhostingsayisi"_s, u"counter-value"_s);
    label(hostings, u"tp_t4"_s, u"counter-caption"_s);

    Element& tabs = panel(main, u"sekmeler"_s, Arrange::Row, u"tabs"_s);
    // Each tab is a button holding a caption row, with text and count, and a highlight image
    // beside that row.
    Element& upcoming = add(tabs, Kind::Button, u"yaklasanhizmet_buton"_s, u"tab"_s);
    Element& upcoming_caption = panel(upcoming, u"yaklasan_baslik"_s, Arrange::Row, u"tab-caption"_s);
    label(upcoming_caption, u"tp_t1"_s, u"tab-text"_s);
    label(upcoming_caption, u"yaklasanislemsayisi"_s, u"tab-count"_s);
    add(upcoming, Kind::Image, u"image_yak_fat"_s, u"tab-highlight"_s);
    Element& past = add(tabs, Kind::Button, u"gecmishizmet_buton"_s, u"tab"_s);
    Element& past_caption = panel(past, u"gecmis_baslik"_s, Arrange::Row, u"tab-caption"_s);
    label(past_caption, u"tp_t2"_s, u"tab-text"_s);
    label(past_caption, u"gecmisislemsayisi"_s, u"tab-count"_s);
    // Only this highlight starts hidden, so the upcoming tab is the marked one at first. Nothing
    // here ties the two images together: a switch of tabs has to change both.
    hidden(add(past, Kind::Image, u"image_gec_fat"_s, u"tab-highlight"_s));

    build_browse_bar(main);
    // Reminders that a channel could not send for a day.
    hidden(label(main, u"channels_late"_s, u"text"_s));

    // The list and its notices are children of one stacked area, so a notice takes no row of its
    // own in the main column.
    Element& area = panel(main, u"liste_alani"_s, Arrange::Stack, u"list-area"_s);
    add(area, Kind::List, u"hizmetlistesi"_s, u"service-list"_s);
    // The panel is hidden, not the label inside it, so the notice is switched at the panel.
    Element& none = hidden(panel(area, u"kayityok_uyarisi"_s, Arrange::Column, u"notice"_s));
    label(none, u"tp_t5"_s, u"notice-text"_s);
    hidden(label(area, u"veritabani_uyarisi"_s, u"failure-notice"_s));
    // What a screen reader says of a domain row's sale state; never shown.
    hidden(label(area, u"satista_metni"_s, u"data"_s));
    hidden(label(area, u"satista_degil_metni"_s, u"data"_s));

    // "Deleted — Undo", for a few seconds after a delete.
    Element& undo = hidden(panel(main, u"silme_geri_al_paneli"_s, Arrange::Row, u"undo-bar"_s));
    label(undo, u"silme_geri_al_metni"_s, u"undo-text"_s);
    // The button and its caption have separate names: clicks belong to the first, text to the
    // second.
    captioned(undo, u"silme_geri_al_buton"_s, u"sga_t1"_s, u"undo-button"_s);

    Element& bottom = panel(main, u"alt_bar"_s, Arrange::Row, u"bottombar"_s);
    label(bottom, u"versiyon"_s, u"version"_s);
    Element& add_record = add(bottom, Kind::Button, u"secim_paneligoster"_s, u"add-button"_s);
    label(add_record, u"tp_t6"_s, u"add-button-text"_s);
}

// The row is drawn by the list view from its named children, so the template is flat.
std::unique_ptr<Element> build_service_row() {
    // The root has no parent, so add cannot make it; its style and arrangement are set by hand.
    auto row = std::make_unique<Element>(Kind::Button, u"hizmet_satiri"_s);
    row->set_style(u"service-row"_s).set_arrange(Arrange::Row);
    // The template holds both icons, and neither is hidden here; a row that should show one must
    // have the other switched off.
    add(*row, Kind::Image, u"imagey"_s, u"icon-domain"_s);
    add(*row, Kind::Image, u"imagek"_s, u"icon-hosting"_s);
    label(*row, u"domain"_s, u"row-title"_s);
    label(*row, u"register"_s, u"row-subtitle"_s);
    label(*row, u"texttur"_s, u"row-kind"_s);
    label(*row, u"textbitistarihi"_s, u"row-caption"_s);
    label(*row, u"bitistarihi"_s, u"row-value"_s);
    label(*row, u"kalangunsayisi"_s, u"row-days"_s);
    label(*row, u"textkalangunsayisi"_s, u"row-caption"_s);
    label(*row, u"yenileme"_s, u"row-caption"_s);
    label(*row, u"eskibitistarihi"_s, u"row-value"_s);
    // The sale button carries its own label, so that text sits one level below the row's other
    // children.
    Element& sale = add(*row, Kind::Button, u"satisakoybuton"_s, u"row-sale"_s);
    label(sale, u"Text"_s, u"row-sale-text"_s);
    // The row's data, read back by its click handlers.
    for (const QString& name : {u"sirano"_s, u"ID"_s, u"tur"_s, u"satisdurum"_s, u"soluk"_s, u"ascii"_s})
        hidden(label(*row, name, u"data"_s));
    // Ownership passes to the caller; the elements stay where they are in memory when the pointer
    // moves.
    return row;
}

} // namespace layout
