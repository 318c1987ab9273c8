#include "shell/menuhareket.h"
#include "shell/panel_state.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSlideIn = u"pencerehareket"_s;
const QString kSlideOut = u"penceregerihareket"_s;

} // namespace

void menuhareket::hareketebasla() {
    yanpanel.set_animation_enabled(true);
    yanpanel.play(kSlideIn);
    menuacik = true;
}

void menuhareket::gerihareket() {
    yanpanel.play(kSlideOut);
    menuacik = false;
}

// Leaves the alert, busy, exit, results, sale and withdrawal panels as they are: those lie over
// whatever the caller opens next.
void menuhareket::panelleri_kapat() {
    if (menuacik)
        yanpanel.play(kSlideOut);
    menuacik = false;
    for (ui::Element* panel :
         {&domainsorgulapaneli, &secimpaneli, &domain_eklepaneli, &coklu_domain_eklepaneli,
          &hosting_eklepaneli, &hosting_gun_paneli, &domaindetaypaneli, &domainmarket_paneli, &dilpaneli,
          &yardimpaneli, &hakkindapaneli, &csv_onizleme_paneli})
        panel->set_active(false);
}

void menuhareket::back_to_main(ui::Element& panel) {
    panel.set_active(false);
    temelpanel.set_active(true);
    shared.gosterilenpanel = kMain;
}

void menuhareket::open_from_menu(ui::Element& panel, int state) {
    panelleri_kapat();
    panel.set_active(true);
    shared.gosterilenpanel = state;
}

void menuhareket::menu_home_buton() {
    panelleri_kapat();
    temelpanel.set_active(true);
    shared.gosterilenpanel = kMain;
}

void menuhareket::secim_paneligoster() {
    secimpaneli.set_active(true);
    shared.gosterilenpanel = kChoice;
}

void menuhareket::dep_geri_buton() {
    domain_eklepaneli.set_active(false);
    domainsorgulapaneli.set_active(true);
    shared.gosterilenpanel = kLookup;
}

void menuhareket::ce_dep_geri_buton() {
    domain_eklepaneli.set_active(false);
    coklu_domain_eklepaneli.set_active(false);
    domainsorgulapaneli.set_active(true);
    shared.gosterilenpanel = kLookup;
}

void menuhareket::menu_cikis_buton() {
    cikispaneli.set_active(true);
}

void menuhareket::cikispaneli_vazgec() {
    cikispaneli.set_active(false);
}

// The front end ends the event loop; the quit handler then closes the database.
void menuhareket::programi_kapat() {
    context_.platform.services.quit();
}

// No queue: a second alert before the first is closed replaces its message.
void menuhareket::uyari_goster(const QString& uyarimesaji) {
    kullaniciuyaripaneli.set_active(true);
    kullaniciuyaripaneli_mesaj.set_text(uyarimesaji);
}

void menuhareket::uyaripaneli_kapat() {
    kullaniciuyaripaneli.set_active(false);
    if (shared.islemtipi == 1) {
        hizmet_degerlendirme();
        shared.islemtipi = 0;
    }
}

void menuhareket::domainsorgula_beri_buton() {
    sorguyu_iptal_et();
    secimpaneli.set_active(false);
    hosting_eklepaneli.set_active(false);
    back_to_main(domainsorgulapaneli);
}

void menuhareket::hep_geri_buton() {
    back_to_main(hosting_eklepaneli);
}

void menuhareket::host_gun_paneli_geri_buton() {
    back_to_main(hosting_gun_paneli);
}

void menuhareket::domaindetay_geri_buton() {
    back_to_main(domaindetaypaneli);
}

void menuhareket::domain_detay_geributon() {
    domaindetaypaneli.set_active(false);
    shared.gosterilenpanel = kMain;
}

void menuhareket::domainmarket_geri_buton() {
    back_to_main(domainmarket_paneli);
}

void menuhareket::dil_hakkinda_paneli_geributon() {
    hakkindapaneli.set_active(false);
    back_to_main(dilpaneli);
}

void menuhareket::yardim_geri_buton() {
    back_to_main(yardimpaneli);
}

void menuhareket::domainsonuclistele_paneli_tamam_buton() {
    domainsonuclistele_paneli.set_active(false);
    hizmet_degerlendirme();
    shared.gosterilenpanel = kMain;
}

void menuhareket::menu_domainmarket_buton() {
    open_from_menu(domainmarket_paneli, kMarket);
    scheduler_.start(domainliste_oku());
}

void menuhareket::menu_dil_buton() {
    open_from_menu(dilpaneli, kLanguage);
}

void menuhareket::menu_yardim_buton() {
    open_from_menu(yardimpaneli, kHelp);
}

void menuhareket::menu_hakkinda_buton() {
    element(u"iletisim_yedegi").set_active(false); // an address shown earlier is no longer the question
    open_from_menu(hakkindapaneli, kAbout);
}

// The back key: closing the menu does not use the press up, so the panel underneath steps back in the
// same press; the about, language and help panels close at once when the menu was not open.
void menuhareket::geri_tusu() {
    if (menuacik) {
        gerihareket();
    } else if (shared.gosterilenpanel == kAbout || shared.gosterilenpanel == kLanguage ||
               shared.gosterilenpanel == kHelp || shared.gosterilenpanel == kSettings) {
        menu_home_buton();
        return;
    }

    // Each state steps back as the back button of the panel in front does.
    switch (shared.gosterilenpanel) {
    case kMain:
        menu_cikis_buton();
        break;
    case kChoice:
    case kLookup:
    case kHostingAdd:
        domainsorgula_beri_buton();
        break;
    case kDomainAdd:
        dep_geri_buton();
        break;
    case kSeveralAdd:
        // The add-domain panel is never open in this state, so its back button's extra hide changes nothing.
        ce_dep_geri_buton();
        break;
    case kHostingDetail:
    case kDomainDetail:
        menu_home_buton();
        break;
    case kMarket:
        domainmarket_geri_buton();
        break;
    case kImportPreview:
        csv_vazgec_buton();
        break;
    default:
        // About, language and help reach here only after the menu closed; the results panel is left
        // only through its own button.
        break;
    }
}
