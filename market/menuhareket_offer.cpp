#include "market/contact_file.h"
#include "market/market_requests.h"
#include "market/market_texts.h"
#include "market/offer_listing.h"
#include "market/offer_name.h"
#include "market/owner_key.h"
#include "names/domain_forms.h"
#include "proof/proof_record.h"
#include "shell/menuhareket.h"

#include <algorithm>

using namespace Qt::StringLiterals;

using namespace market_texts;

QString menuhareket::secilen_domain() const {
    for (const hizmetTablosu& record : shared.hizmetler)
        if (record.ID == shared.secilenhizmetID)
            return record.domain;
    return {};
}

platform::Task menuhareket::sonra(double seconds, void (menuhareket::*step)()) {
    co_await scheduler_.pause(seconds);
    (this->*step)();
}

void menuhareket::satisakoyma_islemleri() {
    sbp_fiyat.set_text(QString());
    const QString name = secilen_domain();
    // Read in Unicode; the offer splits it back into the stored form.
    sbp_domain.set_text(shown_form(name));
    kanit_hazirla(name);
    islemdevamediyor_paneli.set_active(true);
    scheduler_.start(satista_mi(name, shared.secilenhizmetID));
}

// The market as it is now, not as last listed: an offer withdrawn since is no duplicate.
platform::Task menuhareket::satista_mi(QString name, int ID) {
    const QString list = co_await scheduler_.post(liste_oku_request(context_.server_url));
    islemdevamediyor_paneli.set_active(false);
    if (shared.secilenhizmetID != ID)
        co_return; // another row was clicked meanwhile
    // A list that cannot be read decides nothing: the server refuses a duplicate offer itself.
    if (offer_listing(list, name).offer) {
        uyari_goster(uyari[16]);
        co_return;
    }
    satisbilgileripaneli.set_active(true);
}

void menuhareket::satisbilgileripaneli_geri_buton() {
    satisbilgileripaneli.set_active(false);
}

void menuhareket::satisbilgileri_onayla_buton() {
    if (sbp_iletisim.text().isEmpty()) {
        uyari_goster(uyari[19]);
        return;
    }
    if (sbp_fiyat.text().isEmpty()) {
        uyari_goster(uyari[18]);
        return;
    }
    if (d_kategoriler.selected() <= 0) {
        uyari_goster(uyari[17]);
        return;
    }
    // A name without an extension would reach the server as something else, or not at all.
    if (!split_offer_name(sbp_domain.text())) {
        uyari_goster(pazar_metni[kNoExtension]);
        return;
    }
    islemdevamediyor_paneli.set_active(true);
    scheduler_.start(sonra(0.05, &menuhareket::_insert_domain));
    iletisimi_bir_kez_yaz(shared.dosyayolu, sbp_iletisim.text());
}

// The record and row clicked are taken now: the answer applies to them, whatever is clicked meanwhile.
void menuhareket::_insert_domain() {
    const std::optional<OfferName> name = split_offer_name(sbp_domain.text());
    const int selected = d_kategoriler.selected();
    if (!name || selected <= 0 || selected >= static_cast<int>(kategori_numaralari_.size())) {
        islemdevamediyor_paneli.set_active(false);
        return;
    }
    scheduler_.start(insertdomain(name->domain, name->uzanti, QString::number(kategori_numaralari_[selected]),
                                  sbp_fiyat.text(), sbp_iletisim.text(), shared.secilenhizmetID,
                                  shared.tiklanan_hizmet_no));
}

// Every answer is handled, also a failed one, so that the panels are released.
platform::Task menuhareket::insertdomain(QString domain, QString uzanti, QString kategori, QString fiyat,
                                         QString iletisim, int ID, int sirano) {
    const std::optional<QString> anahtar = sahip_anahtari(shared.dosyayolu, context_.platform.log);
    if (!anahtar) {
        islemdevamediyor_paneli.set_active(false);
        uyari_goster(pazar_metni[kNoOwnerKey]);
        co_return;
    }
    const QString answer = co_await scheduler_.post(
        domain_kaydet_request(context_.server_url, domain, uzanti, kategori, fiyat, iletisim, *anahtar));
    if (answer.isEmpty() || answer == u"hata")
        context_.platform.log.error(u"Server hatası var."_s);
    QString neden;
    if (answer == u"0") {
        // "0" says only that the offer was refused: the check of the same name says why.
        const OfferName name{domain, uzanti};
        const QString why = co_await scheduler_.post(proof::kanit_kontrol_request(
            context_.server_url, name, proof::token(*anahtar, proof::dns_name(name))));
        // A check that fails too tells nothing: the general refusal stands.
        if (!proof::is_proven(why) && !why.isEmpty() && why != u"hata")
            neden = kanit_cevap_metni(why);
    }
    satis_cevabi(answer, ID, sirano, neden);
}

// Only "1" marks the record: any other answer means the server holds no offer of ours.
void menuhareket::satis_cevabi(const QString& answer, int ID, int sirano, const QString& neden) {
    const bool stored = answer == u"1";
    if (stored) {
        uyari_goster(uyari[1]);
        db.updatesatisdurum(ID, 1);
    } else if (answer.isEmpty() || answer == u"hata") {
        uyari_goster(uyari[5]);
    } else if (answer == u"0") {
        uyari_goster(neden.isEmpty() ? pazar_metni[kOfferedOrRefused] : neden);
    } else {
        uyari_goster(pazar_metni[kRefused]);
    }
    satisbilgileripaneli.set_active(false);
    islemdevamediyor_paneli.set_active(false);
    if (stored)
        satir_durumu(1, ID, sirano);
}

void menuhareket::satir_durumu(int durum, int ID, int sirano) {
    // The records as read follow, so that a panel opened later holds the new state.
    if (const auto found = std::ranges::find(shared.hizmetler, ID, &hizmetTablosu::ID);
        found != shared.hizmetler.end()) {
        hizmetTablosu r = *found;
        r.satisdurumu = durum;
        shared.hizmetler.replace(static_cast<std::size_t>(found - shared.hizmetler.begin()), r);
    }
    if (!shared.elemanlar)
        return;
    ui::Element* row = shared.elemanlar->at(sirano);
    const ui::Element* row_id = row ? row->find(u"ID") : nullptr;
    if (!row_id || row_id->text().toInt() != ID)
        return; // the list was rebuilt meanwhile: its rows come from the stored state
    if (ui::Element* state = row->find(u"satisdurum"))
        state->set_text(QString::number(durum));
    if (ui::Element* button = row->find(u"satisakoybuton"))
        if (ui::Element* caption = button->find(u"Text"))
            caption->set_text(durum == 1 ? shared.t_satistancikar : shared.t_satisakoy);
}

void menuhareket::kayitli_iletisimi_yukle() {
    if (const std::optional<QString> contact = kayitli_iletisim(shared.dosyayolu))
        sbp_iletisim.set_text(*contact);
}
