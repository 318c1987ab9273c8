/*
 * Fills the detail panel of the chosen record and keeps that record at hand for the delete button.
 * ayrinti_ac does what domains and hosting accounts share: it looks up secilenhizmetID in the
 * evaluated list, sets the toggles and puts a copy into eldekihizmet. The two callers write their
 * texts from that copy, and hizmet_sil_buton deletes the record it holds.
 */
#include "shell/menuhareket.h"
#include "shell/panel_state.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// A record gone since the list was built leaves the panel as it was and nothing held: its update and
// delete buttons then do nothing.
const hizmetTablosu* menuhareket::ayrinti_ac(ui::Element& panel, int state, const Toggles& toggles) {
    panel.set_active(true);
    shared.gosterilenpanel = state;
    // Emptied before the search: otherwise a miss would leave the previously opened record under
    // the delete button.
    shared.eldekihizmet.clear();
    ++acilis_no_;
    const auto found = std::ranges::find(shared.hizmetler, shared.secilenhizmetID, &hizmetTablosu::ID);
    if (found == shared.hizmetler.end())
        return nullptr;
    // Paired with the toggles by index, so callers pass theirs from 3 to 30 days.
    const int var[] = {found->notification1Var, found->notification2Var, found->notification3Var,
                       found->notification4Var};
    for (int k = 0; k < reminders::kSlots; ++k)
        toggles[k]->set_on(var[k] == 1);
    shared.eldekihizmet.push_back(*found);
    // Points into eldekihizmet, so it holds only until that is next cleared or refilled.
    return &shared.eldekihizmet.front();
}

void menuhareket::domain_detay_goster() {
    const hizmetTablosu* r =
        ayrinti_ac(domaindetaypaneli, kDomainDetail,
                   {&toggle_dgp_3gun, &toggle_dgp_7gun, &toggle_dgp_15gun, &toggle_dgp_30gun});
    if (!r)
        return;
    ad_goster(dgp_domain, dgp_ascii_satiri, dgp_ascii, r->domain);
    dgp_register.set_text(r->register_);
    dgp_bastarih.set_text(shared.gosterim.date(r->bastarih));
    dgp_bittarih.set_text(shared.gosterim.date(r->bittarih));
    dgp_kalangunsayisi.set_text(QString::number(r->kalangunsayisi));
    yenileme_acildi(*r);
}

void menuhareket::hosting_detay_goster() {
    const hizmetTablosu* r =
        ayrinti_ac(hosting_gun_paneli, kHostingDetail,
                   {&toggle_hgp_3gun, &toggle_hgp_7gun, &toggle_hgp_15gun, &toggle_hgp_30gun});
    if (!r)
        return;
    hgp_isim.set_text(r->domain);
    hgp_kayitfirmasi.set_text(r->register_);
    hgp_bastarih.set_text(shared.gosterim.date(r->bastarih));
    hgp_bittarih.set_text(shared.gosterim.date(r->bittarih));
    hgp_kalangunsayisi.set_text(QString::number(r->kalangunsayisi));
}

// Asks nothing more: the panel is the confirmation, and the delete can be undone.
void menuhareket::hizmet_sil_buton() {
    if (shared.eldekihizmet.empty())
        return;
    kayitlari_sil({shared.eldekihizmet.front()});
}
