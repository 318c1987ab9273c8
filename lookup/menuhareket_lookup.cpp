#include "lookup/domain_judgement.h"
#include "lookup/lookup_request.h"
#include "shell/menuhareket.h"

using namespace Qt::StringLiterals;

namespace {

// The pause between the lookup button and the request: the busy panel shows first.
constexpr double kLookupDelaySeconds = 0.1;

} // namespace

void menuhareket::store_lookup(const DomainKarari& karar) {
    shared.registerer = karar.values->registerer;
    shared.bas_tarih = karar.values->bas_tarih;
    shared.bit_tarih = karar.values->bit_tarih;
    // No lower bound here: a lapsed domain shows 0 or less, and the save refuses it.
    shared.kalangunsayisi = karar.kalangunsayisi;
}

// Stores what a lookup cut out of its answer; false when the answer could not be cut.
bool menuhareket::lookup_answered(const QString& answer) {
    const DomainKarari karar = domain_karari(answer, context_.platform.clock.now().date());
    if (!karar.values)
        return false;
    store_lookup(karar);
    return true;
}

platform::Task menuhareket::domain_kontrol(QString domain) {
    const QString answer = co_await scheduler_.post(domainkontrol_request(context_.server_url, domain));
    shared.tarihsiz_sorgu = false;
    if (lookup_answered(answer) || tarihsiz_cevaplandi(answer)) {
        shared.domain_sorgu_cevap = true;
    } else {
        uyari_goster(uyari[14]);
        shared.domain_sorgu_cevap = false;
    }
    islemdevamediyor_paneli.set_active(false);
}

platform::Task menuhareket::tekrar_domain_kontrol(QString domain) {
    const QString answer = co_await scheduler_.post(domainkontrol_request(context_.server_url, domain));
    if (!lookup_answered(answer)) {
        uyari_goster(uyari[15]);
        co_return;
    }
    show_lookup({&dgp_domain, &dgp_register, &dgp_bastarih, &dgp_bittarih, &dgp_kalangunsayisi}, domain);
}

// A panel's five labels show the name and what the last lookup found.
void menuhareket::show_lookup(const std::array<ui::Element*, 5>& labels, const QString& domain) {
    labels[0]->set_text(domain);
    labels[1]->set_text(shared.registerer);
    labels[2]->set_text(shared.gosterim.date(shared.bas_tarih));
    labels[3]->set_text(shared.gosterim.date(shared.bit_tarih));
    labels[4]->set_text(QString::number(shared.kalangunsayisi));
}

void menuhareket::domainsorgula_buton() {
    // Not trimmed for this test: blanks pass, and the lookup of an empty name then fails.
    if (domain.text().isEmpty()) {
        uyari_goster(uyari[13]);
        return;
    }
    islemdevamediyor_paneli.set_active(true);
    scheduler_.start([](menuhareket& self) -> platform::Task {
        co_await self.scheduler_.pause(kLookupDelaySeconds);
        self.invoke_domainsorgula();
    }(*this));
    // Every lookup starts with no reminder chosen.
    for (ui::Element* toggle : {&toggle_3gun, &toggle_7gun, &toggle_15gun, &toggle_30gun})
        toggle->set_on(false);
}

void menuhareket::invoke_domainsorgula() {
    const std::optional<QString> name = sorgulanacak_ad(domain.text());
    if (!name) {
        islemdevamediyor_paneli.set_active(false);
        return;
    }
    scheduler_.start(domain_kontrol(*name));
}

void menuhareket::tekrar_domain_sorgula_buton() {
    scheduler_.start(tekrar_domain_kontrol(dgp_domain.text()));
}

// The frame after a successful lookup opens the add-domain panel with what it found.
void menuhareket::lookup_answer_reaction() {
    if (!shared.domain_sorgu_cevap)
        return;
    domain_eklepaneli.set_active(true);
    domainsorgulapaneli.set_active(false);
    shared.gosterilenpanel = 4;
    // What was looked up: the registrable name of what was typed.
    show_lookup({&dep_domain, &dep_register, &dep_bastarih, &dep_bittarih, &dep_kalangun},
                shared.sorgulanan_domain);
    tarihsiz_paneli_goster();
    shared.domain_sorgu_cevap = false;
    domain.set_text(QString());
}
