#include "app/layout_parts.h"
#include "shell/localizations.h"

using namespace Qt::StringLiterals;

namespace layout {

void build_menu_panels(Element& screen, const QString& assets_folder) {
    Element& language = card(screen, u"dilpaneli"_s);
    Element& language_head = header(language);
    captioned(language_head, u"dilpaneli_geri_buton"_s, u"dp_t2"_s, u"back-button"_s);
    label(language_head, u"dp_t1"_s, u"panel-title"_s);
    dropdown(language, u"dil"_s);
    captioned(language, u"dilpaneli_kaydetbuton"_s, u"dp_t3"_s, u"primary"_s);

    Element& about = card(screen, u"hakkindapaneli"_s);
    Element& about_head = header(about);
    captioned(about_head, u"hakkindapaneli_geri_buton"_s, u"hp_t2"_s, u"back-button"_s);
    label(about_head, u"hp_t1"_s, u"panel-title"_s);
    Element& about_texts = add(about, Kind::ScrollView, u"hp_metinler"_s, u"scroll"_s);
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const QString code = Localizations::code(dil);
        hidden(label(about_texts, u"hp_"_s + code + u"text"_s, u"about-text"_s))
            .set_text(read_text(assets_folder + u"/about/"_s + code + u".txt"_s));
    }
    label(about, u"hp_t3"_s, u"section-caption"_s);
    label(about, u"hp_t4"_s, u"text"_s);
    // One contact per line: each caption says what the button does, which a symbol alone did not.
    Element& contacts = panel(about, u"iletisim_butonlari"_s, Arrange::Column, u"contacts"_s);
    const struct {
        QString button, symbol, caption;
    } ways[] = {
        {u"telefonla_arama"_s, u"☎"_s, u"hp_t5"_s},
        {u"mail"_s, u"✉"_s, u"hp_t6"_s},
        {u"websitesi"_s, u"www"_s, u"hp_t7"_s},
        {u"whatsup"_s, u"✆"_s, u"hp_t8"_s},
    };
    for (const auto& way : ways) {
        Element& b = button(contacts, way.button, u"contact-button"_s).set_arrange(Arrange::Row);
        label(b, way.button + u"_simge"_s, u"contact-icon"_s).set_text(way.symbol);
        label(b, way.caption, u"contact-text"_s);
    }
    // An address that nothing on the desktop opens, to be copied instead.
    Element& fallback = hidden(panel(about, u"iletisim_yedegi"_s, Arrange::Column, u"notice"_s));
    label(fallback, u"iletisim_yedegi_metni"_s, u"text"_s);
    label(fallback, u"iletisim_yedegi_adres"_s, u"field-value"_s);
    captioned(fallback, u"iletisim_kopyala_buton"_s, u"iletisim_kopyala_text"_s, u"secondary"_s);

    Element& help = card(screen, u"yardimpaneli"_s);
    Element& help_head = header(help);
    captioned(help_head, u"yardim_geri_buton"_s, u"yp_t2"_s, u"back-button"_s);
    label(help_head, u"yp_t1"_s, u"panel-title"_s);
    Element& pages = add(help, Kind::ScrollView, u"yp_sayfalar"_s, u"scroll"_s);
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const QString code = Localizations::code(dil);
        hidden(label(pages, u"yp_"_s + code + u"panel"_s, u"help-page"_s))
            .set_text(help_page(read_text(assets_folder + u"/help/"_s + code + u".txt"_s)));
    }
}

// The slide-in menu: a full-screen layer whose dimmed part closes it and whose card holds the items.
void build_side_menu(Element& screen) {
    Element& layer = panel(screen, u"yanpanel"_s, Arrange::Stack, u"side-menu"_s);
    button(layer, u"gerihareket"_s, u"backdrop"_s);
    Element& menu = panel(layer, u"yanpanel_icerik"_s, Arrange::Column, u"side-menu-card"_s);
    label(menu, u"menu_baslik"_s, u"menu-title"_s);
    const std::pair<QString, QString> items[] = {
        {u"menu_home_buton"_s, u"menu_t0"_s},
        {u"menu_domainmarket_buton"_s, u"menu_t1"_s},
        {u"menu_csv_disa_aktar_buton"_s, u"menu_t7"_s},
        {u"menu_csv_ice_aktar_buton"_s, u"menu_t8"_s},
        {u"menu_takvim_disa_aktar_buton"_s, u"menu_t9"_s},
        {u"menu_settings_buton"_s, u"menu_t10"_s},
        {u"menu_dil_buton"_s, u"menu_t2"_s},
        {u"menu_yardim_buton"_s, u"menu_t3"_s},
        {u"menu_hakkinda_buton"_s, u"menu_t4"_s},
        {u"uygulama_guncelle_buton"_s, u"menu_t5"_s},
        {u"menu_cikis_buton"_s, u"menu_t6"_s},
    };
    for (const auto& [item, caption] : items)
        captioned(menu, item, caption, u"menu-item"_s);
}

namespace {

// A question over everything: its text, the answer that leaves things as they are, and the one that
// goes on. Each named part is {element name, caption label}.
void question(Element& screen, const QString& name, const QString& text, const QString& prefix,
              const std::pair<QString, QString>& stay, const std::pair<QString, QString>& go,
              Arrange answers = Arrange::Row) {
    Element& overlay = hidden(panel(screen, name, Arrange::Column, u"overlay"_s));
    Element& card = panel(overlay, name + u"_kart"_s, Arrange::Column, u"dialog"_s);
    label(card, text, u"dialog-text"_s);
    Element& actions = panel(card, prefix + u"_islemler"_s, answers, u"actions"_s);
    captioned(actions, stay.first, stay.second, u"secondary"_s);
    captioned(actions, go.first, go.second, u"danger"_s);
}

} // namespace

// Alert, busy and exit panels lie over everything, the side menu included.
void build_overlays(Element& screen) {
    // A delete whose offer could not be withdrawn: keep the record, or delete it and leave the offer.
    // Answers that say what they do are long: one above the other.
    question(screen, u"silme_secim_paneli"_s, u"ssp_t1"_s, u"silme_secim"_s,
             {u"silme_kaydi_tut_buton"_s, u"ssp_t2"_s}, {u"silme_teklifi_birak_buton"_s, u"ssp_t3"_s},
             Arrange::Column);

    Element& alert = hidden(panel(screen, u"kullaniciuyaripaneli"_s, Arrange::Column, u"overlay"_s));
    Element& alert_card = panel(alert, u"kullaniciuyaripaneli_kart"_s, Arrange::Column, u"dialog"_s);
    label(alert_card, u"kullaniciuyaripaneli_mesaj"_s, u"dialog-text"_s);
    captioned(alert_card, u"uyaripaneli_kapat"_s, u"up_tamam"_s, u"primary"_s);

    Element& busy = hidden(panel(screen, u"islemdevamediyor_paneli"_s, Arrange::Column, u"overlay"_s));
    Element& busy_card = panel(busy, u"islemdevam_kart"_s, Arrange::Column, u"dialog"_s);
    label(busy_card, u"t_islemdevam"_s, u"dialog-text"_s);
    // How far a multi-domain add has come; no other flow counts.
    hidden(label(busy_card, u"islemdevam_ilerleme"_s, u"dialog-text"_s));

    question(screen, u"cikispaneli"_s, u"cp_t1"_s, u"cikis"_s, {u"cikispaneli_vazgec"_s, u"cp_t3"_s},
             {u"programi_kapat"_s, u"cp_t2"_s});
}

} // namespace layout
