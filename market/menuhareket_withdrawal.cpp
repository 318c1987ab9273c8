#include "market/market_requests.h"
#include "market/offer_name.h"
#include "market/owner_key.h"
#include "shell/menuhareket.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kNoExtension = 2; // line 113
constexpr int kNoOwnerKey = 5;  // line 116

} // namespace

void menuhareket::satistan_cikar() {
    satistancikaronay_paneli.set_active(true);
}

void menuhareket::satistancikaronay_geri_buton() {
    satistancikaronay_paneli.set_active(false);
}

void menuhareket::satistancikar_onay_buton() {
    if (!withdrawal_name(secilen_domain())) {
        uyari_goster(pazar_metni[kNoExtension]);
        return;
    }
    islemdevamediyor_paneli.set_active(true);
    scheduler_.start(sonra(0.05, &menuhareket::_satistan_cikar));
}

void menuhareket::_satistan_cikar() {
    const std::optional<OfferName> name = withdrawal_name(secilen_domain());
    if (!name) {
        islemdevamediyor_paneli.set_active(false);
        return;
    }
    scheduler_.start(domain_cikar(name->domain, name->uzanti, std::max(0, nedenler.selected())));
}

platform::Task menuhareket::domain_cikar(QString domain, QString uzanti, int neden) {
    shared.server_cevap.clear();
    const std::optional<QString> anahtar = sahip_anahtari(shared.dosyayolu, context_.platform.log);
    if (!anahtar) {
        islemdevamediyor_paneli.set_active(false);
        uyari_goster(pazar_metni[kNoOwnerKey]);
        co_return;
    }
    QString answer =
        co_await scheduler_.post(domain_sil_request(context_.server_url, domain, uzanti, neden, *anahtar));
    shared.server_cevap = std::move(answer);
    shared.server_fonk_no = 3;
    shared.server_cevap_durum = true;
}

// Without an answer the offer may still be listed, so the record stays on offer and the user is told.
void menuhareket::cikarma_cevabi() {
    const QString& answer = shared.server_cevap;
    const bool unanswered = answer.isEmpty() || answer == u"hata";
    if (answer == u"1")
        uyari_goster(uyari[20]);
    else if (unanswered)
        uyari_goster(uyari[5]);
    if (!unanswered)
        db.updatesatisdurum(shared.secilenhizmetID, 0);
    shared.server_cevap_durum = false;
    islemdevamediyor_paneli.set_active(false);
    satistancikaronay_paneli.set_active(false);
    if (!unanswered)
        satir_durumu(0);
}
