/*
 * Ties the controller to a built screen. The constructor first resolves its element fields by
 * name, then walks a table of button names and connects each to a member function, so that a click
 * on the element runs that function on this controller. A required name that the layout lacks ends
 * construction with `std::logic_error`; once construction succeeds, the element fields can be used
 * without a null check. The fields are references into the tree and the click handlers hold
 * `this`, so the tree must outlast any use of the fields, and no click may arrive once the
 * controller is gone.
 */
#include "shell/menuhareket.h"

#include "refresh/refresher.h"
#include "watch/certificate_checker.h"

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

// Members are initialised in the order the class declares them, whatever the order of this list.
// `element()` reads `screen_`, and `element_in()` reads a panel field, so `screen_` must stay
// declared before the elements, and a panel before the fields found inside it, as
// `domainsorgulapaneli` is before `domain`. That field is searched for within its panel because
// the service list's rows have a child called `domain` as well. A lookup that throws destroys the
// members made so far, including the `unique_ptr` ones, so their types must be complete where this
// constructor is compiled.
menuhareket::menuhareket(ProcessContext& context, ui::Tree& screen, platform::Scheduler& scheduler,
                         NotificationManager& notifications)
    : context_(context), shared(context.shared), db(context.db), screen_(screen), scheduler_(scheduler),
      notifications_(notifications), temelpanel(element(u"temelpanel")), versiyon(element(u"versiyon")),
      gununtarihi_text(element(u"gununtarihi_text")), yanpanel(element(u"yanpanel")), dil(element(u"dil")),
      nedenler(element(u"nedenler")), sbp_iletisim(element(u"sbp_iletisim")),
      d_kategoriler(element(u"d_kategoriler")), sbp_domain(element(u"sbp_domain")),
      sbp_fiyat(element(u"sbp_fiyat")), satisbilgileripaneli(element(u"satisbilgileripaneli")),
      satistancikaronay_paneli(element(u"satistancikaronay_paneli")),
      yaklasanislemsayisi(element(u"yaklasanislemsayisi")), gecmisislemsayisi(element(u"gecmisislemsayisi")),
      toplamdomainsayisi(element(u"toplamdomainsayisi")),
      toplamhostingsayisi(element(u"toplamhostingsayisi")), kayityok_uyarisi(element(u"kayityok_uyarisi")),
      veritabani_uyarisi(element(u"veritabani_uyarisi")), image_yak_fat(element(u"image_yak_fat")),
      image_gec_fat(element(u"image_gec_fat")), host_kayittarihi(element(u"host_kayittarihi")),
      host_bitistarihi(element(u"host_bitistarihi")), hgp_bastarih(element(u"hgp_bastarih")),
      hgp_bittarih(element(u"hgp_bittarih")), secimpaneli(element(u"secimpaneli")),
      domainsorgulapaneli(element(u"domainsorgulapaneli")), domain_eklepaneli(element(u"domain_eklepaneli")),
      coklu_domain_eklepaneli(element(u"coklu_domain_eklepaneli")),
      hosting_eklepaneli(element(u"hosting_eklepaneli")), hosting_gun_paneli(element(u"hosting_gun_paneli")),
      domaindetaypaneli(element(u"domaindetaypaneli")), domainmarket_paneli(element(u"domainmarket_paneli")),
      dilpaneli(element(u"dilpaneli")), yardimpaneli(element(u"yardimpaneli")),
      hakkindapaneli(element(u"hakkindapaneli")),
      domainsonuclistele_paneli(element(u"domainsonuclistele_paneli")),
      kullaniciuyaripaneli(element(u"kullaniciuyaripaneli")),
      kullaniciuyaripaneli_mesaj(element(u"kullaniciuyaripaneli_mesaj")),
      islemdevamediyor_paneli(element(u"islemdevamediyor_paneli")), cikispaneli(element(u"cikispaneli")),
      host_isim(element(u"host_isim")), toggle_host_3gun(element(u"toggle_host_3gun")),
      toggle_host_7gun(element(u"toggle_host_7gun")), toggle_host_15gun(element(u"toggle_host_15gun")),
      toggle_host_30gun(element(u"toggle_host_30gun")), host_kayityeri(element(u"host_kayityeri")),
      dep_domain(element(u"dep_domain")), dep_register(element(u"dep_register")),
      dep_bastarih(element(u"dep_bastarih")), dep_bittarih(element(u"dep_bittarih")),
      dep_kalangun(element(u"dep_kalangun")), dep_tarihsiz_paneli(element(u"dep_tarihsiz_paneli")),
      toggle_3gun(element(u"toggle_3gun")), toggle_7gun(element(u"toggle_7gun")),
      toggle_15gun(element(u"toggle_15gun")), toggle_30gun(element(u"toggle_30gun")),
      dgp_domain(element(u"dgp_domain")), dgp_register(element(u"dgp_register")),
      dgp_bastarih(element(u"dgp_bastarih")), dgp_bittarih(element(u"dgp_bittarih")),
      dgp_kalangunsayisi(element(u"dgp_kalangunsayisi")), dgp_durum(element(u"dgp_durum")),
      dgp_ascii_satiri(element(u"dgp_ascii_satiri")), dgp_ascii(element(u"dgp_ascii")),
      toggle_dgp_3gun(element(u"toggle_dgp_3gun")), toggle_dgp_7gun(element(u"toggle_dgp_7gun")),
      toggle_dgp_15gun(element(u"toggle_dgp_15gun")), toggle_dgp_30gun(element(u"toggle_dgp_30gun")),
      hgp_isim(element(u"hgp_isim")), hgp_kayitfirmasi(element(u"hgp_kayitfirmasi")),
      hgp_kalangunsayisi(element(u"hgp_kalangunsayisi")), toggle_hgp_3gun(element(u"toggle_hgp_3gun")),
      toggle_hgp_7gun(element(u"toggle_hgp_7gun")), toggle_hgp_15gun(element(u"toggle_hgp_15gun")),
      toggle_hgp_30gun(element(u"toggle_hgp_30gun")), domain(element_in(domainsorgulapaneli, u"domain")),
      cokluliste(element_in(coklu_domain_eklepaneli, u"cokluliste")),
      toggle_ce_3gun(element_in(coklu_domain_eklepaneli, u"toggle_ce_3gun")),
      toggle_ce_7gun(element_in(coklu_domain_eklepaneli, u"toggle_ce_7gun")),
      toggle_ce_15gun(element_in(coklu_domain_eklepaneli, u"toggle_ce_15gun")),
      toggle_ce_30gun(element_in(coklu_domain_eklepaneli, u"toggle_ce_30gun")),
      islemdevam_ilerleme(element_in(islemdevamediyor_paneli, u"islemdevam_ilerleme")),
      csv_onizleme_paneli(element(u"csv_onizleme_paneli")),
      cop_ozet(element_in(csv_onizleme_paneli, u"cop_ozet")),
      cop_hatalar(element_in(csv_onizleme_paneli, u"cop_hatalar")),
      silme_geri_al_paneli(element(u"silme_geri_al_paneli")),
      silme_geri_al_metni(element_in(silme_geri_al_paneli, u"silme_geri_al_metni")),
      silme_geri_al_buton_(element_in(silme_geri_al_paneli, u"silme_geri_al_buton")),
      silme_secim_paneli(element(u"silme_secim_paneli")) {
    using M = menuhareket;
    // The left side is the element's name in the layout, the right side the member a click runs.
    // The two usually match, but a handler may serve several names: `hizmet_sil_buton` and
    // `hosting_sil_buton` both run `hizmet_sil_buton()`, and the back buttons of the language and
    // about panels share one function. Every name here must exist in the layout. List a name once
    // only, since a second entry would call `on_click` again on the same elements.
    const std::pair<QStringView, void (M::*)()> buttons[] = {
        {u"yaklasanhizmet_buton", &M::yaklasanhizmet_buton},
        {u"gecmishizmet_buton", &M::gecmishizmet_buton},
        {u"hareketebasla", &M::hareketebasla},
        {u"gerihareket", &M::gerihareket},
        {u"menu_home_buton", &M::menu_home_buton},
        {u"menu_domainmarket_buton", &M::menu_domainmarket_buton},
        {u"menu_dil_buton", &M::menu_dil_buton},
        {u"menu_yardim_buton", &M::menu_yardim_buton},
        {u"menu_hakkinda_buton", &M::menu_hakkinda_buton},
        {u"menu_cikis_buton", &M::menu_cikis_buton},
        {u"telefonla_arama", &M::telefonla_arama},
        {u"mail", &M::mail},
        {u"websitesi", &M::websitesi},
        {u"whatsup", &M::whatsup},
        {u"uygulama_guncelle_buton", &M::uygulama_guncelle_buton},
        {u"iletisim_kopyala_buton", &M::iletisim_kopyala_buton},
        {u"secim_paneligoster", &M::secim_paneligoster},
        {u"dilpaneli_kaydetbuton", &M::dilpaneli_kaydetbuton},
        {u"secimpaneli_domainbuton", &M::secimpaneli_domainbuton},
        {u"secimpaneli_hostingbuton", &M::secimpaneli_hostingbuton},
        {u"domain_kaydet_buton", &M::domain_kaydet_buton},
        {u"hosting_kaydet_buton", &M::hosting_kaydet_buton},
        {u"hizmet_sil_buton", &M::hizmet_sil_buton},
        {u"hosting_sil_buton", &M::hizmet_sil_buton},
        {u"domain_guncelle_buton", &M::domain_guncelle_buton},
        {u"hosting_guncelle_buton", &M::hosting_guncelle_buton},
        {u"domainsorgula_beri_buton", &M::domainsorgula_beri_buton},
        {u"secim_geri_buton", &M::domainsorgula_beri_buton},
        {u"hep_geri_buton", &M::hep_geri_buton},
        {u"dep_geri_buton", &M::dep_geri_buton},
        {u"ce_dep_geri_buton", &M::ce_dep_geri_buton},
        {u"host_gun_paneli_geri_buton", &M::host_gun_paneli_geri_buton},
        {u"domaindetay_geri_buton", &M::domaindetay_geri_buton},
        {u"domainmarket_geri_buton", &M::domainmarket_geri_buton},
        {u"dilpaneli_geri_buton", &M::dil_hakkinda_paneli_geributon},
        {u"hakkindapaneli_geri_buton", &M::dil_hakkinda_paneli_geributon},
        {u"yardim_geri_buton", &M::yardim_geri_buton},
        {u"domainsonuclistele_paneli_tamam_buton", &M::domainsonuclistele_paneli_tamam_buton},
        {u"uyaripaneli_kapat", &M::uyaripaneli_kapat},
        {u"cikispaneli_vazgec", &M::cikispaneli_vazgec},
        {u"programi_kapat", &M::programi_kapat},
        {u"kayittarihi_takvimi_ac", &M::kayittarihi_takvimi_ac},
        {u"bitistarihi_takvimi_ac", &M::bitistarihi_takvimi_ac},
        {u"hgp_kayittarihi_takvimi_ac", &M::hgp_kayittarihi_takvimi_ac},
        {u"hgp_bitistarihi_takvimi_ac", &M::hgp_bitistarihi_takvimi_ac},
        {u"dep_bitistarihi_takvimi_ac", &M::dep_bitistarihi_takvimi_ac},
        {u"domainsorgula_buton", &M::domainsorgula_buton},
        {u"tekrar_domain_sorgula_buton", &M::tekrar_domain_sorgula_buton},
        {u"sertifika_ekle_buton", &M::sertifika_ekle_buton},
        {u"toggle_dgp_sertifika", &M::toggle_dgp_sertifika},
        {u"coklu_domain_ekle_buton", &M::coklu_domain_ekle_buton},
        {u"coklu_domain_kaydet_buton", &M::coklu_domain_kaydet_buton},
        {u"domainegore_sirala", &M::domainegore_sirala},
        {u"uzantiyagore_sirala", &M::uzantiyagore_sirala},
        {u"kategoriyegore_sirala", &M::kategoriyegore_sirala},
        {u"fiyatagore_sirala", &M::fiyatagore_sirala},
        {u"satisbilgileri_onayla_buton", &M::satisbilgileri_onayla_buton},
        {u"satisbilgileripaneli_geri_buton", &M::satisbilgileripaneli_geri_buton},
        {u"sbp_kopyala_buton", &M::sbp_kopyala_buton},
        {u"sbp_kontrol_buton", &M::sbp_kontrol_buton},
        {u"satistancikar_onay_buton", &M::satistancikar_onay_buton},
        {u"satistancikaronay_geri_buton", &M::satistancikaronay_geri_buton},
        {u"menu_csv_disa_aktar_buton", &M::menu_csv_disa_aktar_buton},
        {u"menu_csv_ice_aktar_buton", &M::menu_csv_ice_aktar_buton},
        {u"menu_takvim_disa_aktar_buton", &M::menu_takvim_disa_aktar_buton},
        {u"csv_onayla_buton", &M::csv_onayla_buton},
        {u"csv_vazgec_buton", &M::csv_vazgec_buton},
        {u"silme_geri_al_buton", &M::silme_geri_al_buton},
        {u"silme_kaydi_tut_buton", &M::silme_kaydi_tut_buton},
        {u"silme_teklifi_birak_buton", &M::silme_teklifi_birak_buton},
    };
    // This runs after the element fields are bound. The first name without an element stops the
    // loop with the exception from `element()`.
    for (const auto& [name, handler] : buttons)
        bind(name, handler);
    // Handlers whose button the layout may leave out: the domain detail panel keeps one way back, its
    // captioned back button, and places no close button.
    const std::pair<QStringView, void (M::*)()> optional[] = {
        {u"domain_detay_geributon", &M::domain_detay_geributon},
    };
    // The test has to come before `bind()`, which throws for a name the screen lacks.
    for (const auto& [name, handler] : optional)
        if (screen_.find(name))
            bind(name, handler);
}

// A layout that lacks an element the controller needs is a programming error, found at the first build.
ui::Element& menuhareket::element(QStringView name) const {
    // The tree returns a pointer that is null when nothing has the name; turning it into a
    // reference here spares the callers that check.
    if (ui::Element* e = screen_.find(name))
        return *e;
    throw std::logic_error("The screen layout has no element " + name.toString().toStdString());
}

// Works as `element()` does, but searches from `panel` instead of the whole screen, which settles
// which element is meant when several share a name.
ui::Element& menuhareket::element_in(const ui::Element& panel, QStringView name) const {
    if (ui::Element* e = panel.find(name))
        return *e;
    // Both names go into the message, since the element's name alone may also occur elsewhere on
    // the screen.
    throw std::logic_error("The panel " + panel.name().toStdString() + " has no element " +
                           name.toString().toStdString());
}

// Buttons are named after their handlers; a handler shared by several panels binds a button on each,
// named for its panel, so that each can be found and told apart (by a screen reader's tools too).
void menuhareket::bind(QStringView button, void (menuhareket::*handler)()) {
    // A lambda cannot refer to its own variable while that variable's `auto` type is being
    // deduced, so it receives itself as `self`. The return type must be written out, because the
    // body calls itself before a type could be deduced.
    auto bind_all = [&](auto& self, ui::Element& e) -> void {
        // `this` and `handler` are captured by value: the click comes long after `bind()` has
        // returned, when a reference to its parameter would dangle.
        if (e.name() == button)
            e.on_click([this, handler] { (this->*handler)(); });
        // The walk goes on below and beside a match, so buttons of one name in two panels both get
        // the handler. It sees only what the tree holds now; an element cloned into it later gets
        // no handler from here.
        for (const auto& child : e.children())
            self(self, *child);
    };
    // Called only for its exception, the result being dropped: for a misspelt name the walk below
    // would match nothing and end silently, leaving a button that does nothing.
    element(button); // the layout must have at least one
    // The first argument is the lambda itself, passed on as `self`. Each call visits the whole
    // tree, once per name in the tables.
    bind_all(bind_all, screen_.root());
}

// Writes the count in brackets, without digit grouping: 0 gives "(0)" and 1234 gives "(1234)".
void menuhareket::show_count(ui::Element& label, int count) {
    label.set_text(u"("_s + QString::number(count) + u")"_s);
}
