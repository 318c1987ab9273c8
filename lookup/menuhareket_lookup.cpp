#include "lookup/lookup_request.h"
#include "lookup/whois_answer.h"
#include "shell/menuhareket.h"
#include "tracking/remaining_days.h"

using namespace Qt::StringLiterals;

namespace {

// The pause between the lookup button and the request: the busy panel shows first.
constexpr double kLookupDelaySeconds = 0.1;

} // namespace

// Stores what a lookup cut out of its answer; false when the answer could not be cut.
bool menuhareket::lookup_answered(const QString& answer) {
    const std::optional<WhoisValues> values = cut_whois_answer(answer);
    if (!values)
        return false;
    shared.registerer = values->registerer;
    shared.bas_tarih = values->bas_tarih;
    shared.bit_tarih = values->bit_tarih;
    // No lower bound here: a lapsed domain shows 0 or less, and the save refuses it.
    shared.kalangunsayisi =
        kalan_gun(context_.platform.clock.now().date(), stored_date(values->bit_tarih).value());
    return true;
}

platform::Task menuhareket::domain_kontrol(QString domain) {
    const QString answer = co_await scheduler_.post(domainkontrol_request(context_.server_url, domain));
    if (lookup_answered(answer)) {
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
    element(u"dgp_domain").set_text(domain);
    element(u"dgp_register").set_text(shared.registerer);
    element(u"dgp_bastarih").set_text(shared.bas_tarih);
    element(u"dgp_bittarih").set_text(shared.bit_tarih);
    element(u"dgp_kalangunsayisi").set_text(QString::number(shared.kalangunsayisi));
}

void menuhareket::domainsorgula_buton() {
    // Not trimmed for this test: blanks pass, and the lookup of an empty name then fails.
    if (element(u"domain").text().isEmpty()) {
        uyari_goster(uyari[13]);
        return;
    }
    islemdevamediyor_paneli.set_active(true);
    scheduler_.start([](menuhareket& self) -> platform::Task {
        co_await self.scheduler_.pause(kLookupDelaySeconds);
        self.invoke_domainsorgula();
    }(*this));
    // Every lookup starts with no reminder chosen.
    for (QStringView toggle : {u"toggle_3gun", u"toggle_7gun", u"toggle_15gun", u"toggle_30gun"})
        element(toggle).set_on(false);
}

void menuhareket::invoke_domainsorgula() {
    scheduler_.start(domain_kontrol(element(u"domain").text().trimmed()));
}

void menuhareket::tekrar_domain_sorgula_buton() {
    scheduler_.start(tekrar_domain_kontrol(element(u"dgp_domain").text()));
}

// The frame after a successful lookup opens the add-domain panel with what it found.
void menuhareket::lookup_answer_reaction() {
    if (!shared.domain_sorgu_cevap)
        return;
    domain_eklepaneli.set_active(true);
    domainsorgulapaneli.set_active(false);
    shared.gosterilenpanel = 4;
    ui::Element& typed = element(u"domain");
    element(u"dep_domain").set_text(typed.text());
    element(u"dep_register").set_text(shared.registerer);
    element(u"dep_bastarih").set_text(shared.bas_tarih);
    element(u"dep_bittarih").set_text(shared.bit_tarih);
    element(u"dep_kalangun").set_text(QString::number(shared.kalangunsayisi));
    shared.domain_sorgu_cevap = false;
    typed.set_text(QString());
}
