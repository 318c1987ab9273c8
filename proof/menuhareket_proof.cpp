#include "market/owner_key.h"
#include "names/domain_forms.h"
#include "proof/proof_record.h"
#include "shell/menuhareket.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kAnswers = proof_lines::kFirstAnswer - proof_lines::kFirst;
constexpr int kCopied = proof_lines::kCopied - proof_lines::kFirst;
constexpr int kChecking = proof_lines::kChecking - proof_lines::kFirst;

} // namespace

QString menuhareket::kanit_cevap_metni(const QString& answer) const {
    const std::optional<int> text = proof::answer_text(answer.isEmpty() ? u"hata"_s : answer);
    return text ? kanit_metinleri[kAnswers + *text] : QString();
}

// The record is made for the name as the market keeps it; without a key there is nothing to show,
// and the offer itself says so.
void menuhareket::kanit_hazirla(const QString& name) {
    kanit_kaydi_.clear();
    element(u"sbp_kontrol_sonucu").set_text(QString());
    const std::optional<OfferName> split = split_offer_name(shown_form(name));
    const std::optional<QString> anahtar =
        split ? sahip_anahtari(shared.dosyayolu, context_.platform.log) : std::nullopt;
    if (split && anahtar) {
        const QString dns = proof::dns_name(*split);
        kanit_kaydi_ = proof::record(dns, proof::token(*anahtar, dns));
    }
    // Shown with the value on a line of its own, so that the panel's width never cuts the token; the
    // copy takes the record as one zone-file line.
    element(u"sbp_kayit").set_text(QString(kanit_kaydi_).replace(u" TXT "_s, u" TXT\n"_s));
}

void menuhareket::sbp_kopyala_buton() {
    if (kanit_kaydi_.isEmpty())
        return;
    context_.platform.links.copy(kanit_kaydi_);
    element(u"sbp_kontrol_sonucu").set_text(kanit_metinleri[kCopied]);
}

void menuhareket::sbp_kontrol_buton() {
    const std::optional<OfferName> name = split_offer_name(sbp_domain.text());
    const std::optional<QString> anahtar =
        name ? sahip_anahtari(shared.dosyayolu, context_.platform.log) : std::nullopt;
    if (!name || !anahtar)
        return;
    element(u"sbp_kontrol_sonucu").set_text(kanit_metinleri[kChecking]);
    scheduler_.start(
        kanit_kontrol_et(*name, proof::token(*anahtar, proof::dns_name(*name)), shared.secilenhizmetID));
}

platform::Task menuhareket::kanit_kontrol_et(OfferName name, QString token, int ID) {
    const QString answer =
        co_await scheduler_.post(proof::kanit_kontrol_request(context_.server_url, name, token));
    // Another record's panel, or none: this answer is not about what is shown.
    if (shared.secilenhizmetID != ID || !satisbilgileripaneli.active())
        co_return;
    const std::optional<OfferName> shown = split_offer_name(sbp_domain.text());
    if (!shown || shown->domain != name.domain || shown->uzanti != name.uzanti)
        co_return;
    element(u"sbp_kontrol_sonucu").set_text(kanit_cevap_metni(answer));
}
