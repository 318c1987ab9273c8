#include "app/layout_parts.h"

using namespace Qt::StringLiterals;

namespace layout {

void build_market_panels(Element& screen) {
    Element& market = card(screen, u"domainmarket_paneli"_s);
    Element& market_head = header(market);
    captioned(market_head, u"domainmarket_geri_buton"_s, u"market_geri_text"_s, u"back-button"_s);
    label(market_head, u"market_baslik"_s, u"panel-title"_s);
    Element& sorts = panel(market, u"siralamalar"_s, Arrange::Row, u"sort-bar"_s);
    captioned(sorts, u"domainegore_sirala"_s, u"sdp_t1"_s, u"sort-button"_s);
    captioned(sorts, u"uzantiyagore_sirala"_s, u"sdp_t2"_s, u"sort-button"_s);
    captioned(sorts, u"kategoriyegore_sirala"_s, u"sdp_t3"_s, u"sort-button"_s);
    captioned(sorts, u"fiyatagore_sirala"_s, u"sdp_t4"_s, u"sort-button"_s);
    Element& area = panel(market, u"pazar_alani"_s, Arrange::Stack, u"list-area"_s);
    add(area, Kind::List, u"domainlistesi"_s, u"market-list"_s);
    // Over the list while it has no row: the list on its way, an empty market, or no list.
    Element& none = hidden(panel(area, u"pazaryok_uyarisi"_s, Arrange::Column, u"notice"_s));
    label(none, u"pazaryok_metni"_s, u"notice-text"_s);

    Element& sale_layer = hidden(panel(screen, u"satisbilgileripaneli"_s, Arrange::Column, u"overlay"_s));
    Element& sale = panel(sale_layer, u"satisbilgileripaneli_kart"_s, Arrange::Column, u"dialog"_s);
    field(sale, u"sbp_t1"_s, value_label, u"sbp_domain"_s);
    label(sale, u"sbp_t2"_s, u"field-caption"_s);
    dropdown(sale, u"d_kategoriler"_s);
    field(sale, u"sbp_t3"_s, plain_input, u"sbp_fiyat"_s);
    field(sale, u"sbp_t4"_s, plain_input, u"sbp_iletisim"_s);
    label(sale, u"sbp_t7"_s, u"field-caption"_s);
    label(sale, u"sbp_kayit"_s, u"record-value"_s);
    // One above the other: side by side, the captions of some languages do not fit the narrowest window.
    Element& proof_actions = panel(sale, u"sbp_kanit_islemleri"_s, Arrange::Column, u"actions"_s);
    captioned(proof_actions, u"sbp_kopyala_buton"_s, u"sbp_t8"_s, u"secondary"_s);
    captioned(proof_actions, u"sbp_kontrol_buton"_s, u"sbp_t9"_s, u"secondary"_s);
    label(sale, u"sbp_kontrol_sonucu"_s, u"dialog-text"_s);
    Element& sale_actions = panel(sale, u"sbp_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(sale_actions, u"satisbilgileripaneli_geri_buton"_s, u"sbp_t5"_s, u"secondary"_s);
    captioned(sale_actions, u"satisbilgileri_onayla_buton"_s, u"sbp_t6"_s, u"primary"_s);

    Element& withdraw_layer =
        hidden(panel(screen, u"satistancikaronay_paneli"_s, Arrange::Column, u"overlay"_s));
    Element& withdraw =
        panel(withdraw_layer, u"satistancikaronay_paneli_kart"_s, Arrange::Column, u"dialog"_s);
    label(withdraw, u"scp_t1"_s, u"dialog-text"_s);
    label(withdraw, u"scp_t2"_s, u"field-caption"_s);
    dropdown(withdraw, u"nedenler"_s);
    Element& withdraw_actions = panel(withdraw, u"scp_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(withdraw_actions, u"satistancikaronay_geri_buton"_s, u"scp_t3"_s, u"secondary"_s);
    captioned(withdraw_actions, u"satistancikar_onay_buton"_s, u"scp_t4"_s, u"primary"_s);
}

// The row is drawn by the market list's delegate from its named children, so the template is flat.
std::unique_ptr<Element> build_market_row() {
    auto row = std::make_unique<Element>(Kind::Panel, u"domain_satiri"_s);
    row->set_style(u"market-row"_s).set_arrange(Arrange::Row);
    label(*row, u"domain"_s, u"row-title"_s);
    label(*row, u"uzanti"_s, u"row-title"_s);
    label(*row, u"kategori"_s, u"row-subtitle"_s);
    label(*row, u"fiyat"_s, u"row-value"_s);
    label(*row, u"textiletisim"_s, u"row-caption"_s);
    label(*row, u"iletisim"_s, u"row-value"_s);
    hidden(label(*row, u"uyari"_s, u"row-notice"_s));
    for (const QString& name : {u"sirano"_s, u"ID"_s})
        hidden(label(*row, name, u"data"_s));
    return row;
}

void build_results_panel(Element& screen) {
    Element& results = card(screen, u"domainsonuclistele_paneli"_s);
    label(header(results), u"sonuc_baslik"_s, u"panel-title"_s);
    // How many names of the run were added; the list says why the others were not.
    label(results, u"sonuc_eklenen"_s, u"dialog-text"_s);
    add(results, Kind::List, u"domainsonuclistesi"_s, u"result-list"_s);
    captioned(results, u"domainsonuclistele_paneli_tamam_buton"_s, u"sonuc_tamam_text"_s, u"primary"_s);
}

// Drawn by the list view from its named children: the name and the reason; the position is data.
std::unique_ptr<Element> build_result_row() {
    auto row = std::make_unique<Element>(Kind::Panel, u"domainsonuc_satiri"_s);
    row->set_style(u"result-row"_s);
    label(*row, u"domain"_s, u"row-title"_s);
    label(*row, u"sebep"_s, u"row-subtitle"_s);
    hidden(label(*row, u"sirano"_s, u"data"_s));
    return row;
}

} // namespace layout
