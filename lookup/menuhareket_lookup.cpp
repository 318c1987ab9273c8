#include "lookup/domain_judgement.h"
#include "lookup/lookup_request.h"
#include "names/domain_forms.h"
#include "shell/menuhareket.h"
#include "shell/panel_state.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The pause between the lookup button and the request: the busy panel shows first.
constexpr double kLookupDelaySeconds = 0.1;

} // namespace

platform::Task menuhareket::domain_kontrol(QString domain, int istek) {
    const QString answer = co_await scheduler_.post(domainkontrol_request(context_.server_url, domain));
    // Back, or a newer lookup, has cancelled this one: its answer opens nothing.
    if (istek != sorgu_no_)
        co_return;
    sorgu_suruyor_ = false;
    DomainKarari karar = domain_karari(answer, context_.platform.clock.now().date());
    islemdevamediyor_paneli.set_active(false);
    if (!karar.values) {
        uyari_goster(uyari[14]);
        shared.domain_sorgu_cevap = false;
        co_return;
    }
    bulunan_ = std::move(karar);
    bulunan_ad_ = domain;
    shared.domain_sorgu_cevap = true;
}

platform::Task menuhareket::tekrar_domain_kontrol(QString domain, TekrarSorgu istek) {
    const QString answer = co_await scheduler_.post(domainkontrol_request(context_.server_url, domain));
    // Only the panel that asked, still open on its record, and not updated or asked again since.
    const bool same_panel = istek.acilis == acilis_no_ && istek.no == tekrar_sorgu_no_ &&
                            domaindetaypaneli.active() && shared.gosterilenpanel == kDomainDetail &&
                            !shared.eldekihizmet.empty() && shared.eldekihizmet.front().ID == istek.ID;
    if (!same_panel)
        co_return;
    const DomainKarari karar = domain_karari(answer, context_.platform.clock.now().date());
    if (!karar.values) {
        uyari_goster(uyari[15]);
        co_return;
    }
    // Its registry publishes no expiry: the dates on the panel are the user's, and stay.
    if (karar.tarihsiz) {
        dgp_register.set_text(karar.values->registerer);
        co_return;
    }
    show_lookup({&dgp_domain, &dgp_register, &dgp_bastarih, &dgp_bittarih, &dgp_kalangunsayisi}, domain,
                karar);
}

// A panel's five labels show the name and what its lookup found.
void menuhareket::show_lookup(const std::array<ui::Element*, 5>& labels, const QString& domain,
                              const DomainKarari& karar) {
    labels[0]->set_text(domain);
    labels[1]->set_text(karar.values->registerer);
    labels[2]->set_text(shared.gosterim.date(karar.values->bas_tarih));
    labels[3]->set_text(shared.gosterim.date(karar.values->bit_tarih));
    // No lower bound here: a lapsed domain shows 0 or less, and the save refuses it.
    labels[4]->set_text(QString::number(karar.kalangunsayisi));
}

void menuhareket::domainsorgula_buton() {
    // Not trimmed for this test: blanks pass, and the lookup of an empty name then fails.
    if (domain.text().isEmpty()) {
        uyari_goster(uyari[13]);
        return;
    }
    islemdevamediyor_paneli.set_active(true);
    sorgu_suruyor_ = true;
    scheduler_.start([](menuhareket& self, int istek) -> platform::Task {
        co_await self.scheduler_.pause(kLookupDelaySeconds);
        if (istek == self.sorgu_no_)
            self.invoke_domainsorgula();
    }(*this, ++sorgu_no_));
    // Every lookup starts with no reminder chosen.
    for (ui::Element* toggle : {&toggle_3gun, &toggle_7gun, &toggle_15gun, &toggle_30gun})
        toggle->set_on(false);
}

void menuhareket::invoke_domainsorgula() {
    const std::optional<QString> name = sorgulanacak_ad(domain.text());
    if (!name) {
        sorgu_suruyor_ = false;
        islemdevamediyor_paneli.set_active(false);
        return;
    }
    scheduler_.start(domain_kontrol(*name, sorgu_no_));
}

void menuhareket::sorguyu_iptal_et() {
    if (!sorgu_suruyor_ && !bulunan_)
        return;
    ++sorgu_no_;
    sorgu_suruyor_ = false;
    bulunan_.reset();
    shared.domain_sorgu_cevap = false;
    islemdevamediyor_paneli.set_active(false);
}

void menuhareket::tekrar_domain_sorgula_buton() {
    if (shared.eldekihizmet.empty())
        return;
    const TekrarSorgu istek{acilis_no_, shared.eldekihizmet.front().ID, ++tekrar_sorgu_no_};
    scheduler_.start(tekrar_domain_kontrol(dgp_domain.text(), istek));
}

// The frame after a successful lookup opens the add-domain panel with what it found.
void menuhareket::lookup_answer_reaction() {
    if (!shared.domain_sorgu_cevap)
        return;
    shared.domain_sorgu_cevap = false;
    const std::optional<DomainKarari> karar = std::exchange(bulunan_, std::nullopt);
    if (!karar)
        return;
    domain_eklepaneli.set_active(true);
    domainsorgulapaneli.set_active(false);
    shared.gosterilenpanel = kDomainAdd;
    // What was looked up: the registrable name of what was typed.
    show_lookup({&dep_domain, &dep_register, &dep_bastarih, &dep_bittarih, &dep_kalangun},
                shown_form(bulunan_ad_), *karar);
    tarihsiz_paneli_goster(karar->tarihsiz);
    domain.set_text(QString());
}
