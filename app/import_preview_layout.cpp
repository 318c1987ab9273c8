#include "app/layout_parts.h"

using namespace Qt::StringLiterals;

namespace layout {

// What importing a CSV file would do: the counts, the wrong lines, and the choice to go on.
void build_import_preview(Element& screen) {
    Element& preview = card(screen, u"csv_onizleme_paneli"_s);
    label(header(preview), u"cop_t1"_s, u"panel-title"_s);
    Element& texts = add(preview, Kind::ScrollView, u"cop_metinler"_s, u"scroll"_s);
    label(texts, u"cop_ozet"_s, u"text"_s);
    hidden(label(texts, u"cop_hatalar"_s, u"text"_s));
    Element& actions = panel(preview, u"cop_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(actions, u"csv_vazgec_buton"_s, u"cop_t2"_s, u"secondary"_s);
    captioned(actions, u"csv_onayla_buton"_s, u"cop_t3"_s, u"primary"_s);
}

} // namespace layout
