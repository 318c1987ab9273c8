#include "market/market_requests.h"
#include "market/offer_listing.h"
#include "market/offer_name.h"
#include "market/owner_key.h"
#include "shell/menuhareket.h"
#include "shell/panel_state.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// How long "Deleted — Undo" stays: long enough to read it and reach the button by keyboard.
constexpr double kUndoSeconds = 8.0;
// The reason a delete gives the market for withdrawing: the second one, "I have given up".
constexpr int kGivenUp = 1;

} // namespace

void menuhareket::kayitlari_sil(std::vector<hizmetTablosu> kayitlar) {
    if (kayitlar.empty() || bekleyen_silme_)
        return;
    // As stored now: the copies a panel or a list holds may predate an offer or a refresh.
    std::vector<hizmetTablosu> stored;
    try {
        db.hizmet_oku(stored);
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The record could not be deleted: "_s + QString::fromUtf8(e.what()));
        return;
    }
    std::vector<hizmetTablosu> current;
    for (const hizmetTablosu& r : kayitlar)
        if (const auto found = std::ranges::find(stored, r.ID, &hizmetTablosu::ID); found != stored.end())
            current.push_back(*found);
    if (current.empty())
        return;
    bekleyen_silme_ = BekleyenSilme{};
    bekleyen_silme_->kayitlar = std::move(current);
    sonraki_teklifi_cek();
}

// One offer at a time: each withdrawal's end starts the next; the last one decides the delete.
void menuhareket::sonraki_teklifi_cek() {
    BekleyenSilme& pending = *bekleyen_silme_;
    while (pending.sonraki < pending.kayitlar.size()) {
        const hizmetTablosu& r = pending.kayitlar[pending.sonraki++];
        if (r.satisdurumu != 1)
            continue;
        const std::optional<OfferName> name = withdrawal_name(r.domain);
        if (!name) {
            // The market cannot hold such a name: there is no offer to leave behind.
            continue;
        }
        islemdevamediyor_paneli.set_active(true);
        scheduler_.start(teklifi_cek(r.ID, *name));
        return;
    }
    islemdevamediyor_paneli.set_active(false);
    if (pending.cekilemeyen.empty()) {
        const BekleyenSilme done = std::move(pending);
        bekleyen_silme_.reset();
        silmeyi_bitir(done);
        return;
    }
    silme_secim_paneli.set_active(true);
}

// The offer is read first, so that an undo can place it again as it was, then withdrawn.
platform::Task menuhareket::teklifi_cek(int ID, OfferName name) {
    const QString list = co_await scheduler_.post(liste_oku_request(context_.server_url));
    std::optional<serverdomaintablosu> offer = offer_listing(list, name.domain + u"."_s + name.uzanti).offer;
    scheduler_.start(domain_cikar(name.domain, name.uzanti, kGivenUp, [this, ID, offer](Withdrawal sonuc) {
        BekleyenSilme& p = *bekleyen_silme_;
        const auto withdrawn = std::ranges::find(p.kayitlar, ID, &hizmetTablosu::ID);
        if (sonuc == Withdrawal::Withdrawn || sonuc == Withdrawal::Gone) {
            withdrawn->satisdurumu = 0; // the market holds nothing more of it
            if (sonuc == Withdrawal::Withdrawn && offer)
                p.teklifler[ID] = *offer;
        } else {
            p.cekilemeyen.push_back(ID);
        }
        sonraki_teklifi_cek();
    }));
}

// The records whose offer stays are kept; the others are deleted all the same.
void menuhareket::silme_kaydi_tut_buton() {
    silme_secim_paneli.set_active(false);
    if (!bekleyen_silme_)
        return;
    BekleyenSilme pending = std::move(*bekleyen_silme_);
    bekleyen_silme_.reset();
    std::erase_if(pending.kayitlar,
                  [&](const hizmetTablosu& r) { return std::ranges::count(pending.cekilemeyen, r.ID) > 0; });
    silmeyi_bitir(pending);
}

// Deleted with their offers left standing: their sale state is kept for an undo.
void menuhareket::silme_teklifi_birak_buton() {
    silme_secim_paneli.set_active(false);
    if (!bekleyen_silme_)
        return;
    const BekleyenSilme pending = std::move(*bekleyen_silme_);
    bekleyen_silme_.reset();
    silmeyi_bitir(pending);
}

// A database that refuses leaves the panel open with no word, as a failed delete always has.
void menuhareket::silmeyi_bitir(const BekleyenSilme& silme) {
    if (silme.kayitlar.empty())
        return;
    std::vector<undo::DeletedRecord> deleted = undo::RecordDeletion(db, notifications_, context_.platform.log)
                                                   .remove(silme.kayitlar, shared.yenileme);
    // A record the database kept may have lost its offer all the same: it says what the market holds.
    for (const hizmetTablosu& r : silme.kayitlar)
        if (r.satisdurumu == 0 &&
            std::ranges::none_of(deleted, [&](const undo::DeletedRecord& d) { return d.record.ID == r.ID; }))
            db.updatesatisdurum(r.ID, 0);
    if (deleted.empty())
        return;
    for (undo::DeletedRecord& d : deleted) {
        shared.yenileme.erase(d.record.ID);
        if (const auto offer = silme.teklifler.find(d.record.ID); offer != silme.teklifler.end())
            d.offer = offer->second;
    }
    const QString message =
        deleted.size() == 1
            ? uyari[2]
            : geri_alma_metinleri[undo_lines::kManyDeleted - undo_lines::kFirst].arg(deleted.size());
    son_silinen_ = std::move(deleted);
    silme_geri_al_metni.set_text(message);
    // Read as one: what happened and what the button does.
    silme_geri_al_buton_.set_description(message + u' ' +
                                         geri_alma_metinleri[undo_lines::kUndo - undo_lines::kFirst]);
    silme_geri_al_paneli.set_active(true);
    scheduler_.start(geri_alma_suresi(++silme_no_));

    panelleri_kapat();
    temelpanel.set_active(true);
    shared.gosterilenpanel = kMain;
    hizmet_degerlendirme();
}

platform::Task menuhareket::geri_alma_suresi(int silme) {
    co_await scheduler_.pause(kUndoSeconds);
    if (silme != silme_no_)
        co_return;
    son_silinen_.clear();
    silme_geri_al_paneli.set_active(false);
}

void menuhareket::silme_geri_al_buton() {
    silme_geri_al_paneli.set_active(false);
    ++silme_no_;
    if (son_silinen_.empty())
        return;
    const std::vector<undo::DeletedRecord> deleted = std::move(son_silinen_);
    son_silinen_.clear();
    undo::RecordDeletion::Moment moment;
    moment.texts = [this](bool domain) { return hatirlatma_metinleri(domain); };
    moment.now = context_.platform.clock.now();
    moment.notify = mobilizin;
    const std::vector<int> restored =
        undo::RecordDeletion(db, notifications_, context_.platform.log).restore(deleted, moment);
    for (const undo::DeletedRecord& d : deleted) {
        if (std::ranges::count(restored, d.record.ID) == 0)
            continue;
        if (d.refresh)
            shared.yenileme[d.record.ID] = *d.refresh;
        if (d.offer)
            scheduler_.start(teklifi_geri_koy(d.record.ID, *d.offer));
    }
    if (restored.size() != deleted.size())
        uyari_goster(kayit_hatasi);
    hizmet_degerlendirme();
}

// The offer the delete withdrew goes back on the market as it was; the record says so once it has.
platform::Task menuhareket::teklifi_geri_koy(int ID, serverdomaintablosu offer) {
    const std::optional<QString> anahtar = sahip_anahtari(shared.dosyayolu, context_.platform.log);
    QString answer;
    if (anahtar)
        answer = co_await scheduler_.post(domain_kaydet_request(context_.server_url, offer.domain,
                                                                offer.uzanti, offer.kategori, offer.fiyat,
                                                                offer.iletisim, *anahtar));
    if (answer != u"1") {
        uyari_goster(geri_alma_metinleri[undo_lines::kOfferNotRestored - undo_lines::kFirst]);
        co_return;
    }
    db.updatesatisdurum(ID, 1);
    hizmet_degerlendirme();
}
