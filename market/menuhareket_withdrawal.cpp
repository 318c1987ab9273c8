/*
 * Takes an offer back from the market. The confirm button checks the name, shows the progress
 * panel and starts _satistan_cikar after a short pause; that step fixes the record and row and
 * starts domain_cikar. The coroutine reports its outcome once through done, and cikarma_cevabi
 * turns it into a message, the closed panels and, where the offer is gone, the stored state.
 */
#include "market/market_requests.h"
#include "market/market_texts.h"
#include "market/offer_listing.h"
#include "market/offer_name.h"
#include "market/owner_key.h"
#include "shell/menuhareket.h"

using namespace Qt::StringLiterals;

using namespace market_texts;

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

// The record and row clicked are taken now: the answer applies to them, whatever is clicked meanwhile.
void menuhareket::_satistan_cikar() {
    // The selection is read anew after the pause and may have changed since the button's check, so
    // the name is checked again.
    const std::optional<OfferName> name = withdrawal_name(secilen_domain());
    if (!name) {
        // No request starts on this path, so cikarma_cevabi will not run to release the panel.
        islemdevamediyor_paneli.set_active(false);
        return;
    }
    const int ID = shared.secilenhizmetID;
    const int sirano = shared.tiklanan_hizmet_no;
    // A negative selection, no reason chosen, is sent as 0.
    scheduler_.start(
        domain_cikar(name->domain, name->uzanti, std::max(0, nedenler.selected()),
                     [this, ID, sirano](Withdrawal sonuc) { cikarma_cevabi(sonuc, ID, sirano); }));
}

// The texts are taken by value because the coroutine still uses them after its first co_await,
// when the caller's name is gone.
platform::Task menuhareket::domain_cikar(QString domain, QString uzanti, int neden,
                                         std::function<void(Withdrawal)> done) {
    const std::optional<QString> anahtar = sahip_anahtari(shared.dosyayolu, context_.platform.log);
    if (!anahtar) {
        done(Withdrawal::NoKey);
        co_return;
    }
    const QString answer =
        co_await scheduler_.post(domain_sil_request(context_.server_url, domain, uzanti, neden, *anahtar));
    if (answer == u"1") {
        done(Withdrawal::Withdrawn);
        co_return;
    }
    // An empty answer, "hata" or any other text leaves open whether the offer was removed, so the
    // record keeps its sale state.
    if (answer != u"0") {
        done(Withdrawal::Unanswered);
        co_return;
    }
    // "0" says both "no such offer" and "made with another key": the list tells them apart.
    const QString list = co_await scheduler_.post(liste_oku_request(context_.server_url));
    // The parts are joined again, "ornek" and "com.tr" to "ornek.com.tr", since offer_listing
    // compares whole names.
    const OfferListing listing = offer_listing(list, domain + u"."_s + uzanti);
    // readable must be asked first: an unreadable list has no offer either and would otherwise
    // pass for Gone.
    done(!listing.readable ? Withdrawal::Unanswered : listing.offer ? Withdrawal::Refused : Withdrawal::Gone);
}

// Only an offer that the market no longer lists clears the record's sale state.
void menuhareket::cikarma_cevabi(Withdrawal sonuc, int ID, int sirano) {
    islemdevamediyor_paneli.set_active(false);
    satistancikaronay_paneli.set_active(false);
    switch (sonuc) {
    case Withdrawal::Withdrawn:
    case Withdrawal::Gone:
        uyari_goster(uyari[20]);
        // The database is written first, then satir_durumu brings the records in memory and the
        // visible row into line.
        db.updatesatisdurum(ID, 0);
        satir_durumu(0, ID, sirano);
        break;
    case Withdrawal::Refused:
        uyari_goster(geri_alma_metinleri[undo_lines::kWithdrawalRefused - undo_lines::kFirst]);
        break;
    case Withdrawal::Unanswered:
        uyari_goster(uyari[5]);
        break;
    case Withdrawal::NoKey:
        uyari_goster(pazar_metni[kNoOwnerKey]);
        break;
    }
}
