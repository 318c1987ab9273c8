#include "app/layout_parts.h"

using namespace Qt::StringLiterals;

namespace layout {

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
    captioned(choice_card, u"secim_geri_buton"_s, u"secim_geri_text"_s, u"secondary"_s);

    Element& lookup = card(screen, u"domainsorgulapaneli"_s);
    Element& lookup_head = header(lookup);
    captioned(lookup_head, u"domainsorgula_beri_buton"_s, u"dsp_geri_text"_s, u"back-button"_s);
    label(lookup_head, u"dsp_baslik"_s, u"panel-title"_s);
    field(lookup, u"dsp_t1"_s, plain_input, u"domain"_s);
    captioned(lookup, u"domainsorgula_buton"_s, u"dsp_t2"_s, u"primary"_s);
    captioned(lookup, u"coklu_domain_ekle_buton"_s, u"dsp_t3"_s, u"secondary"_s);
}

void build_add_panels(Element& screen) {
    Element& domain_add = card(screen, u"domain_eklepaneli"_s);
    Element& domain_add_head = header(domain_add);
    captioned(domain_add_head, u"dep_geri_buton"_s, u"dep_t11"_s, u"back-button"_s);
    label(domain_add_head, u"dep_baslik"_s, u"panel-title"_s);
    field(domain_add, u"dep_t1"_s, value_label, u"dep_domain"_s);
    field(domain_add, u"dep_t2"_s, value_label, u"dep_register"_s);
    field(domain_add, u"dep_t3"_s, value_label, u"dep_bastarih"_s);
    field(domain_add, u"dep_t4"_s, value_label, u"dep_bittarih"_s);
    // Shown only for a name whose registry publishes no expiry: why, and the picker for it.
    Element& undated = hidden(panel(domain_add, u"dep_tarihsiz_paneli"_s, Arrange::Column, u"notice"_s));
    label(undated, u"dep_tarihsiz"_s);
    captioned(undated, u"dep_bitistarihi_takvimi_ac"_s, u"dep_t13"_s, u"secondary"_s);
    field(domain_add, u"dep_t5"_s, value_label, u"dep_kalangun"_s);
    reminders(domain_add, u"dep_t6"_s, numbered(u"dep_t"_s, 7, 4), reminder_toggles({}));
    captioned(domain_add, u"domain_kaydet_buton"_s, u"dep_t12"_s, u"primary"_s);

    Element& several = card(screen, u"coklu_domain_eklepaneli"_s);
    Element& several_head = header(several);
    captioned(several_head, u"ce_dep_geri_buton"_s, u"cde_t8"_s, u"back-button"_s);
    label(several_head, u"cde_t1"_s, u"panel-title"_s);
    field(several, u"cde_t2"_s, lines_input, u"cokluliste"_s);
    reminders(several, u"cde_t3"_s, numbered(u"cde_t"_s, 4, 4), reminder_toggles(u"ce_"_s));
    captioned(several, u"coklu_domain_kaydet_buton"_s, u"cde_t9"_s, u"primary"_s);

    Element& hosting_add = card(screen, u"hosting_eklepaneli"_s);
    Element& hosting_add_head = header(hosting_add);
    captioned(hosting_add_head, u"hep_geri_buton"_s, u"hep_t10"_s, u"back-button"_s);
    label(hosting_add_head, u"hep_baslik"_s, u"panel-title"_s);
    field(hosting_add, u"hep_t1"_s, plain_input, u"host_isim"_s);
    field(hosting_add, u"hep_t2"_s, plain_input, u"host_kayityeri"_s);
    picked_date(hosting_add, u"hep_t3"_s, u"host_kayittarihi"_s, u"kayittarihi_takvimi_ac"_s);
    picked_date(hosting_add, u"hep_t4"_s, u"host_bitistarihi"_s, u"bitistarihi_takvimi_ac"_s);
    reminders(hosting_add, u"hep_t5"_s, numbered(u"hep_t"_s, 6, 4), reminder_toggles(u"host_"_s));
    captioned(hosting_add, u"hosting_kaydet_buton"_s, u"hep_t11"_s, u"primary"_s);
}

// Hosts a record's certificates may be checked on beside its name's own: enough for a mail server,
// an API host and a few more; the add button is turned off once they are taken.
constexpr int kAddedHostSlots = 8;

void build_detail_panels(Element& screen) {
    Element& hosting = card(screen, u"hosting_gun_paneli"_s);
    Element& hosting_head = header(hosting);
    captioned(hosting_head, u"host_gun_paneli_geri_buton"_s, u"htp_t10"_s, u"back-button"_s);
    label(hosting_head, u"htp_baslik"_s, u"panel-title"_s);
    field(hosting, u"htp_t1"_s, plain_input, u"hgp_isim"_s);
    field(hosting, u"htp_t2"_s, plain_input, u"hgp_kayitfirmasi"_s);
    picked_date(hosting, u"htp_t3"_s, u"hgp_bastarih"_s, u"hgp_kayittarihi_takvimi_ac"_s);
    picked_date(hosting, u"htp_t4"_s, u"hgp_bittarih"_s, u"hgp_bitistarihi_takvimi_ac"_s);
    field(hosting, u"htp_t13"_s, value_label, u"hgp_kalangunsayisi"_s);
    reminders(hosting, u"htp_t5"_s, numbered(u"htp_t"_s, 6, 4), reminder_toggles(u"hgp_"_s));
    Element& hosting_actions = panel(hosting, u"hgp_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(hosting_actions, u"hosting_guncelle_buton"_s, u"htp_t11"_s, u"primary"_s);
    captioned(hosting_actions, u"hosting_sil_buton"_s, u"htp_t12"_s, u"danger"_s);

    Element& domain = card(screen, u"domaindetaypaneli"_s);
    Element& domain_head = header(domain);
    captioned(domain_head, u"domaindetay_geri_buton"_s, u"dtp_t11"_s, u"back-button"_s);
    label(domain_head, u"dtp_baslik"_s, u"panel-title"_s);
    // The panel says the most of any (the registry's status can run to nine lines) and has its buttons
    // on two rows: below the header it scrolls rather than squeeze a text at the window's smallest.
    Element& domain_body = add(domain, Kind::ScrollView, u"dgp_govde"_s, u"scroll"_s);
    field(domain_body, u"dtp_t1"_s, value_label, u"dgp_domain"_s);
    // An international name as registries write it, under the name as it reads.
    field(hidden(panel(domain_body, u"dgp_ascii_satiri"_s)), u"dtp_t16"_s, value_label, u"dgp_ascii"_s);
    field(domain_body, u"dtp_t2"_s, value_label, u"dgp_register"_s);
    field(domain_body, u"dtp_t3"_s, value_label, u"dgp_bastarih"_s);
    field(domain_body, u"dtp_t4"_s, value_label, u"dgp_bittarih"_s);
    field(domain_body, u"dtp_t5"_s, value_label, u"dgp_kalangunsayisi"_s);
    // The registry's word on the name, as the last refresh found it.
    field(domain_body, u"dtp_t15"_s, value_label, u"dgp_durum"_s);
    // What changed at the registry, newest first.
    field(domain_body, u"dtp_t17"_s, value_label, u"dgp_gecmis"_s);
    reminders(domain_body, u"dtp_t6"_s, numbered(u"dtp_t"_s, 7, 4), reminder_toggles(u"dgp_"_s));
    // The web certificate: what the last check found, its reminders' switch (kept as soon as it is
    // switched), and another host to check beside the name's own.
    field(domain_body, u"dtp_t18"_s, value_label, u"dgp_sertifika"_s);
    Element& certificate_row =
        panel(domain_body, u"toggle_dgp_sertifika_satiri"_s, Arrange::Row, u"toggle-row"_s);
    label(certificate_row, u"dtp_t19"_s, u"toggle-text"_s);
    add(certificate_row, Kind::Toggle, u"toggle_dgp_sertifika"_s, u"toggle"_s);
    // One remove button per added host, in fixed slots: the panel's widgets are made once.
    Element& added_hosts = panel(domain_body, u"dgp_sertifika_hostlari"_s);
    for (int slot = 0; slot < kAddedHostSlots; ++slot)
        hidden(captioned(added_hosts, u"sertifika_sil_buton"_s, u"sertifika_sil_text"_s, u"secondary"_s));
    field(domain_body, u"dtp_t20"_s, plain_input, u"dgp_sertifika_adresi"_s);
    captioned(domain_body, u"sertifika_ekle_buton"_s, u"dtp_t21"_s, u"secondary"_s);
    // Why the field and the button are off once every slot is taken.
    hidden(label(domain_body, u"dgp_sertifika_dolu"_s));
    // Two buttons side by side and the delete button under them: three in a row leave no room round
    // the longer captions at the narrowest.
    Element& domain_actions = panel(domain_body, u"dgp_islemler"_s, Arrange::Row, u"actions"_s);
    captioned(domain_actions, u"tekrar_domain_sorgula_buton"_s, u"dtp_t14"_s, u"secondary"_s);
    captioned(domain_actions, u"domain_guncelle_buton"_s, u"dtp_t12"_s, u"primary"_s);
    // The detail panel's delete button runs the same deletion as the hosting panel's.
    captioned(domain_body, u"hizmet_sil_buton"_s, u"dtp_t13"_s, u"danger"_s);
}

} // namespace layout
