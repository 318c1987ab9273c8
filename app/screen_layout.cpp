#include "app/screen_layout.h"

#include "shell/localizations.h"

#include <QFile>

using namespace Qt::StringLiterals;
using ui::Arrange;
using ui::Element;
using ui::Kind;

namespace {

Element& add(Element& parent, Kind kind, const QString& name, const QString& style = {}) {
    Element& e = parent.add(kind, name);
    e.set_style(style.isEmpty() ? name : style);
    return e;
}

Element& panel(Element& parent, const QString& name, Arrange arrange = Arrange::Column, const QString& style = {}) {
    return add(parent, Kind::Panel, name, style).set_arrange(arrange);
}

Element& label(Element& parent, const QString& name, const QString& style = u"text"_s) {
    return add(parent, Kind::Label, name, style);
}

// The about texts and help pages are packaged text files; a missing one leaves its page empty.
QString read_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

Element& hidden(Element& e) {
    e.set_active(false);
    return e;
}

void build_main_panel(Element& screen) {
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
    Element& upcoming = add(tabs, Kind::Button, u"yaklasanhizmet_buton"_s, u"tab"_s);
    Element& upcoming_caption = panel(upcoming, u"yaklasan_baslik"_s, Arrange::Row, u"tab-caption"_s);
    label(upcoming_caption, u"tp_t1"_s, u"tab-text"_s);
    label(upcoming_caption, u"yaklasanislemsayisi"_s, u"tab-count"_s);
    add(upcoming, Kind::Image, u"image_yak_fat"_s, u"tab-highlight"_s);
    Element& past = add(tabs, Kind::Button, u"gecmishizmet_buton"_s, u"tab"_s);
    Element& past_caption = panel(past, u"gecmis_baslik"_s, Arrange::Row, u"tab-caption"_s);
    label(past_caption, u"tp_t2"_s, u"tab-text"_s);
    label(past_caption, u"gecmisislemsayisi"_s, u"tab-count"_s);
    hidden(add(past, Kind::Image, u"image_gec_fat"_s, u"tab-highlight"_s));

    Element& area = panel(main, u"liste_alani"_s, Arrange::Stack, u"list-area"_s);
    add(area, Kind::List, u"hizmetlistesi"_s, u"service-list"_s);
    Element& none = hidden(panel(area, u"kayityok_uyarisi"_s, Arrange::Column, u"notice"_s));
    label(none, u"tp_t5"_s, u"notice-text"_s);
    hidden(label(area, u"veritabani_uyarisi"_s, u"failure-notice"_s));

    Element& bottom = panel(main, u"alt_bar"_s, Arrange::Row, u"bottombar"_s);
    label(bottom, u"versiyon"_s, u"version"_s);
    Element& add_record = add(bottom, Kind::Button, u"secim_paneligoster"_s, u"add-button"_s);
    label(add_record, u"tp_t6"_s, u"add-button-text"_s);
}

Element& button(Element& parent, const QString& name, const QString& style = u"button"_s) {
    return add(parent, Kind::Button, name, style);
}

// A button whose caption is a label that a resource line fills.
Element& captioned(Element& parent, const QString& name, const QString& caption, const QString& style = u"button"_s) {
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

// A card in front of the main panel, hidden until its flow opens it.
Element& card(Element& screen, const QString& name) {
    return hidden(panel(screen, name, Arrange::Column, u"panel"_s));
}

// The row at the top of a card that holds its back control and its title.
Element& header(Element& card) {
    return panel(card, card.name() + u"_baslik"_s, Arrange::Row, u"panel-header"_s);
}

// A caption above its value.
void field(Element& parent, const QString& caption, Element& (*value)(Element&, const QString&), const QString& name) {
    label(parent, caption, u"field-caption"_s);
    value(parent, name);
}

Element& value_label(Element& parent, const QString& name) {
    return label(parent, name, u"field-value"_s);
}

Element& plain_input(Element& parent, const QString& name) {
    return input(parent, name);
}

// The four reminder toggles of a record panel, under their heading; each toggle's caption is a label.
void reminders(Element& parent, const QString& heading, const QStringList& captions, const QStringList& toggles) {
    label(parent, heading, u"section-caption"_s);
    for (qsizetype k = 0; k < toggles.size(); ++k) {
        Element& row = panel(parent, toggles[k] + u"_satiri"_s, Arrange::Row, u"toggle-row"_s);
        label(row, captions[k], u"toggle-text"_s);
        add(row, Kind::Toggle, toggles[k], u"toggle"_s);
    }
}

QStringList numbered(const QString& prefix, int first, int count) {
    QStringList names;
    for (int k = 0; k < count; ++k)
        names.append(prefix + QString::number(first + k));
    return names;
}

QStringList reminder_toggles(const QString& infix) {
    return {u"toggle_"_s + infix + u"3gun"_s, u"toggle_"_s + infix + u"7gun"_s, u"toggle_"_s + infix + u"15gun"_s,
            u"toggle_"_s + infix + u"30gun"_s};
}

// A date value with the button that opens its picker beside it.
void picked_date(Element& parent, const QString& caption, const QString& date, const QString& opener) {
    label(parent, caption, u"field-caption"_s);
    Element& row = panel(parent, date + u"_satiri"_s, Arrange::Row, u"date-row"_s);
    label(row, date, u"date-value"_s);
    button(row, opener, u"date-button"_s).set_text(u"▦"_s);
}

void build_choice_and_lookup(Element& screen) {
    // The choice lies over the main panel; its back control does what the back key does there.
    Element& choice = hidden(panel(screen, u"secimpaneli"_s, Arrange::Column, u"overlay"_s));
    Element& choice_card = panel(choice, u"secimpaneli_kart"_s, Arrange::Column, u"dialog"_s);
    label(choice_card, u"secim_baslik"_s, u"dialog-text"_s);
    Element& choices = panel(choice_card, u"secimler"_s, Arrange::Row, u"choices"_s);
    Element& domain_choice = button(choices, u"secimpaneli_domainbuton"_s, u"choice"_s);
    label(domain_choice, u"secim_domain_simge"_s, u"choice-icon"_s).set_text(u"www"_s);
    label(domain_choice, u"secim_domain_text"_s, u"choice-text"_s);
    Element& hosting_choice = button(choices, u"secimpaneli_hostingbuton"_s, u"choice"_s);
    label(hosting_choice, u"secim_hosting_simge"_s, u"choice-icon"_s).set_text(u"☁"_s);
    label(hosting_choice, u"secim_hosting_text"_s, u"choice-text"_s);
    captioned(choice_card, u"domainsorgula_beri_buton"_s, u"secim_geri_text"_s, u"secondary"_s);

    Element& lookup = card(screen, u"domainsorgulapaneli"_s);
    Element& lookup_head = header(lookup);
    captioned(lookup_head, u"domainsorgula_beri_buton"_s, u"dsp_geri_text"_s, u"back-button"_s);
    field(lookup, u"dsp_t1"_s, plain_input, u"domain"_s);
    captioned(lookup, u"domainsorgula_buton"_s, u"dsp_t2"_s, u"primary"_s);
    captioned(lookup, u"coklu_domain_ekle_buton"_s, u"dsp_t3"_s, u"secondary"_s);
}

void build_add_panels(Element& screen) {
    Element& domain_add = card(screen, u"domain_eklepaneli"_s);
    Element& domain_add_head = header(domain_add);
    captioned(domain_add_head, u"dep_geri_buton"_s, u"dep_t11"_s, u"back-button"_s);
    field(domain_add, u"dep_t1"_s, value_label, u"dep_domain"_s);
    field(domain_add, u"dep_t2"_s, value_label, u"dep_register"_s);
    field(domain_add, u"dep_t3"_s, value_label, u"dep_bastarih"_s);
    field(domain_add, u"dep_t4"_s, value_label, u"dep_bittarih"_s);
    field(domain_add, u"dep_t5"_s, value_label, u"dep_kalangun"_s);
    reminders(domain_add, u"dep_t6"_s, numbered(u"dep_t"_s, 7, 4), reminder_toggles({}));
    captioned(domain_add, u"domain_kaydet_buton"_s, u"dep_t12"_s, u"primary"_s);

    Element& several = card(screen, u"coklu_domain_eklepaneli"_s);
    Element& several_head = header(several);
    captioned(several_head, u"ce_dep_geri_buton"_s, u"cde_t8"_s, u"back-button"_s);
    label(several_head, u"cde_t1"_s, u"panel-title"_s);
    field(several, u"cde_t2"_s, plain_input, u"cokluliste"_s);
    reminders(several, u"cde_t3"_s, numbered(u"cde_t"_s, 4, 4), reminder_toggles(u"ce_"_s));
    captioned(several, u"coklu_domain_kaydet_buton"_s, u"cde_t9"_s, u"primary"_s);

    Element& hosting_add = card(screen, u"hosting_eklepaneli"_s);
    Element& hosting_add_head = header(hosting_add);
    captioned(hosting_add_head, u"hep_geri_buton"_s, u"hep_t10"_s, u"back-button"_s);
    field(hosting_add, u"hep_t1"_s, plain_input, u"host_isim"_s);
    field(hosting_add, u"hep_t2"_s, plain_input, u"host_kayityeri"_s);
    picked_date(hosting_add, u"hep_t3"_s, u"host_kayittarihi"_s, u"kayittarihi_takvimi_ac"_s);
    picked_date(hosting_add, u"hep_t4"_s, u"host_bitistarihi"_s, u"bitistarihi_takvimi_ac"_s);
    reminders(hosting_add, u"hep_t5"_s, numbered(u"hep_t"_s, 6, 4), reminder_toggles(u"host_"_s));
    captioned(hosting_add, u"hosting_kaydet_buton"_s, u"hep_t11"_s, u"primary"_s);
}

void build_detail_panels(Element& screen) {
    Element& hosting = card(screen, u"hosting_gun_paneli"_s);
    Element& hosting_head = header(hosting);
    captioned(hosting_head, u"host_gun_paneli_geri_buton"_s, u"htp_t10"_s, u"back-button"_s);
    field(hosting, u"htp_t1"_s, plain_input, u"hgp_isim"_s);
    field(hosting, u"htp_t2"_s, plain_input, u"hgp_kayitfirmasi"_s);
    picked_date(hosting, u"htp_t3"_s, u"hgp_bastarih"_s, u"hgp_kayittarihi_takvimi_ac"_s);
    picked_date(hosting, u"htp_t4"_s, u"hgp_bittarih"_s, u"hgp_bitistarihi_takvimi_ac"_s);
    label(hosting, u"hgp_kalangunsayisi"_s, u"days-value"_s);
    reminders(hosting, u"htp_t5"_s, numbered(u"htp_t"_s, 6, 4), reminder_toggles(u"hgp_"_s));
    Element& hosting_actions = panel(hosting, u"hgp_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(hosting_actions, u"hosting_guncelle_buton"_s, u"htp_t11"_s, u"primary"_s);
    captioned(hosting_actions, u"hizmet_sil_buton"_s, u"htp_t12"_s, u"danger"_s);

    Element& domain = card(screen, u"domaindetaypaneli"_s);
    Element& domain_head = header(domain);
    captioned(domain_head, u"domaindetay_geri_buton"_s, u"dtp_t11"_s, u"back-button"_s);
    button(domain_head, u"domain_detay_geributon"_s, u"close-button"_s).set_text(u"✕"_s);
    field(domain, u"dtp_t1"_s, value_label, u"dgp_domain"_s);
    field(domain, u"dtp_t2"_s, value_label, u"dgp_register"_s);
    field(domain, u"dtp_t3"_s, value_label, u"dgp_bastarih"_s);
    field(domain, u"dtp_t4"_s, value_label, u"dgp_bittarih"_s);
    field(domain, u"dtp_t5"_s, value_label, u"dgp_kalangunsayisi"_s);
    reminders(domain, u"dtp_t6"_s, numbered(u"dtp_t"_s, 7, 4), reminder_toggles(u"dgp_"_s));
    Element& domain_actions = panel(domain, u"dgp_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(domain_actions, u"tekrar_domain_sorgula_buton"_s, u"dtp_t14"_s, u"secondary"_s);
    captioned(domain_actions, u"domain_guncelle_buton"_s, u"dtp_t12"_s, u"primary"_s);
    // The detail panel's delete button runs the same deletion as the hosting panel's.
    captioned(domain_actions, u"hizmet_sil_buton"_s, u"dtp_t13"_s, u"danger"_s);
}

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
    add(market, Kind::List, u"domainlistesi"_s, u"market-list"_s);

    Element& sale_layer = hidden(panel(screen, u"satisbilgileripaneli"_s, Arrange::Column, u"overlay"_s));
    Element& sale = panel(sale_layer, u"satisbilgileripaneli_kart"_s, Arrange::Column, u"dialog"_s);
    field(sale, u"sbp_t1"_s, value_label, u"sbp_domain"_s);
    label(sale, u"sbp_t2"_s, u"field-caption"_s);
    dropdown(sale, u"d_kategoriler"_s);
    field(sale, u"sbp_t3"_s, plain_input, u"sbp_fiyat"_s);
    field(sale, u"sbp_t4"_s, plain_input, u"sbp_iletisim"_s);
    Element& sale_actions = panel(sale, u"sbp_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(sale_actions, u"satisbilgileripaneli_geri_buton"_s, u"sbp_t5"_s, u"secondary"_s);
    captioned(sale_actions, u"satisbilgileripaneli_onay_buton"_s, u"sbp_t6"_s, u"primary"_s);

    Element& withdraw_layer = hidden(panel(screen, u"satistancikaronay_paneli"_s, Arrange::Column, u"overlay"_s));
    Element& withdraw = panel(withdraw_layer, u"satistancikaronay_paneli_kart"_s, Arrange::Column, u"dialog"_s);
    label(withdraw, u"scp_t1"_s, u"dialog-text"_s);
    label(withdraw, u"scp_t2"_s, u"field-caption"_s);
    dropdown(withdraw, u"nedenler"_s);
    Element& withdraw_actions = panel(withdraw, u"scp_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(withdraw_actions, u"satistancikaronay_geri_buton"_s, u"scp_t3"_s, u"secondary"_s);
    captioned(withdraw_actions, u"satistancikaronay_buton"_s, u"scp_t4"_s, u"primary"_s);
}

void build_results_panel(Element& screen) {
    Element& results = card(screen, u"domainsonuclistele_paneli"_s);
    label(header(results), u"sonuc_baslik"_s, u"panel-title"_s);
    add(results, Kind::List, u"domainsonuclistesi"_s, u"result-list"_s);
    captioned(results, u"domainsonuclistele_paneli_tamam_buton"_s, u"sonuc_tamam_text"_s, u"primary"_s);
}

void build_menu_panels(Element& screen, const QString& assets_folder) {
    Element& language = card(screen, u"dilpaneli"_s);
    Element& language_head = header(language);
    captioned(language_head, u"dil_hakkinda_paneli_geributon"_s, u"dp_t2"_s, u"back-button"_s);
    label(language_head, u"dp_t1"_s, u"panel-title"_s);
    dropdown(language, u"dil"_s);
    captioned(language, u"dilpaneli_kaydetbuton"_s, u"dp_t3"_s, u"primary"_s);

    Element& about = card(screen, u"hakkindapaneli"_s);
    Element& about_head = header(about);
    captioned(about_head, u"dil_hakkinda_paneli_geributon"_s, u"hp_t2"_s, u"back-button"_s);
    label(about_head, u"hp_t1"_s, u"panel-title"_s);
    Element& about_texts = add(about, Kind::ScrollView, u"hp_metinler"_s, u"scroll"_s);
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const QString code = Localizations::code(dil);
        hidden(label(about_texts, u"hp_"_s + code + u"text"_s, u"about-text"_s))
            .set_text(read_text(assets_folder + u"/about/"_s + code + u".txt"_s));
    }
    label(about, u"hp_t3"_s, u"section-caption"_s);
    label(about, u"hp_t4"_s, u"text"_s);
    Element& contacts = panel(about, u"iletisim_butonlari"_s, Arrange::Row, u"actions"_s);
    button(contacts, u"telefonla_arama"_s, u"contact-button"_s).set_text(u"☎"_s);
    button(contacts, u"mail"_s, u"contact-button"_s).set_text(u"✉"_s);
    button(contacts, u"websitesi"_s, u"contact-button"_s).set_text(u"www"_s);
    button(contacts, u"whatsup"_s, u"contact-button"_s).set_text(u"✆"_s);

    Element& help = card(screen, u"yardimpaneli"_s);
    Element& help_head = header(help);
    captioned(help_head, u"yardim_geri_buton"_s, u"yp_t2"_s, u"back-button"_s);
    Element& pages = add(help, Kind::ScrollView, u"yp_sayfalar"_s, u"scroll"_s);
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const QString code = Localizations::code(dil);
        hidden(label(pages, u"yp_"_s + code + u"panel"_s, u"help-page"_s))
            .set_text(read_text(assets_folder + u"/help/"_s + code + u".txt"_s));
    }
}

// The slide-in menu: a full-screen layer whose dimmed part closes it and whose card holds the items.
void build_side_menu(Element& screen) {
    Element& layer = panel(screen, u"yanpanel"_s, Arrange::Stack, u"side-menu"_s);
    button(layer, u"gerihareket"_s, u"backdrop"_s);
    Element& menu = panel(layer, u"yanpanel_icerik"_s, Arrange::Column, u"side-menu-card"_s);
    label(menu, u"menu_baslik"_s, u"menu-title"_s);
    const std::pair<QString, QString> items[] = {
        {u"menu_home_buton"_s, u"menu_t0"_s},         {u"menu_domainmarket_buton"_s, u"menu_t1"_s},
        {u"menu_dil_buton"_s, u"menu_t2"_s},          {u"menu_yardim_buton"_s, u"menu_t3"_s},
        {u"menu_hakkinda_buton"_s, u"menu_t4"_s},     {u"uygulama_guncelle_buton"_s, u"menu_t5"_s},
        {u"menu_cikis_buton"_s, u"menu_t6"_s},
    };
    for (const auto& [item, caption] : items)
        captioned(menu, item, caption, u"menu-item"_s);
}

// Alert, busy and exit panels lie over everything, the side menu included.
void build_overlays(Element& screen) {
    Element& alert = hidden(panel(screen, u"kullaniciuyaripaneli"_s, Arrange::Column, u"overlay"_s));
    Element& alert_card = panel(alert, u"kullaniciuyaripaneli_kart"_s, Arrange::Column, u"dialog"_s);
    label(alert_card, u"kullaniciuyaripaneli_mesaj"_s, u"dialog-text"_s);
    captioned(alert_card, u"uyaripaneli_kapat"_s, u"up_tamam"_s, u"primary"_s);

    Element& busy = hidden(panel(screen, u"islemdevamediyor_paneli"_s, Arrange::Column, u"overlay"_s));
    label(panel(busy, u"islemdevam_kart"_s, Arrange::Column, u"dialog"_s), u"t_islemdevam"_s, u"dialog-text"_s);

    Element& exit = hidden(panel(screen, u"cikispaneli"_s, Arrange::Column, u"overlay"_s));
    Element& exit_card = panel(exit, u"cikispaneli_kart"_s, Arrange::Column, u"dialog"_s);
    label(exit_card, u"cp_t1"_s, u"dialog-text"_s);
    Element& exit_actions = panel(exit_card, u"cikis_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(exit_actions, u"cikispaneli_vazgec"_s, u"cp_t3"_s, u"secondary"_s);
    captioned(exit_actions, u"programi_kapat"_s, u"cp_t2"_s, u"danger"_s);
}

// The row is drawn by the list view from its named children, so the template is flat.
std::unique_ptr<Element> build_service_row() {
    auto row = std::make_unique<Element>(Kind::Button, u"hizmet_satiri"_s);
    row->set_style(u"service-row"_s).set_arrange(Arrange::Row);
    add(*row, Kind::Image, u"imagey"_s, u"icon-domain"_s);
    add(*row, Kind::Image, u"imagek"_s, u"icon-hosting"_s);
    label(*row, u"domain"_s, u"row-title"_s);
    label(*row, u"register"_s, u"row-subtitle"_s);
    label(*row, u"texttur"_s, u"row-kind"_s);
    label(*row, u"textbitistarihi"_s, u"row-caption"_s);
    label(*row, u"bitistarihi"_s, u"row-value"_s);
    label(*row, u"kalangunsayisi"_s, u"row-days"_s);
    label(*row, u"textkalangunsayisi"_s, u"row-caption"_s);
    Element& sale = add(*row, Kind::Button, u"satisakoybuton"_s, u"row-sale"_s);
    label(sale, u"Text"_s, u"row-sale-text"_s);
    // The row's data, read back by its click handlers.
    for (const QString& name : {u"sirano"_s, u"ID"_s, u"tur"_s, u"satisdurum"_s})
        hidden(label(*row, name, u"data"_s));
    return row;
}

} // namespace

ScreenLayout build_screen_layout(const QString& assets_folder) {
    ScreenLayout layout;
    Element& screen = layout.tree.root();
    screen.set_arrange(Arrange::Stack).set_style(u"screen"_s);
    build_main_panel(screen);
    build_choice_and_lookup(screen);
    build_add_panels(screen);
    build_detail_panels(screen);
    build_market_panels(screen);
    build_results_panel(screen);
    build_menu_panels(screen, assets_folder);
    build_side_menu(screen);
    build_overlays(screen);
    layout.hizmet_satiri = build_service_row();
    return layout;
}
