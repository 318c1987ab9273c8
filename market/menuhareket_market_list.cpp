#include "market/categories.h"
#include "market/market_list_reader.h"
#include "market/market_requests.h"
#include "market/market_texts.h"
#include "shell/menuhareket.h"

#include <utility>

using namespace Qt::StringLiterals;

// Each option remembers its category's number, so that a Turkish list in Turkish order still sends
// the number that names the same category in every language.
void menuhareket::kategori_dropdown_doldur(int deger) {
    d_kategoriler.clear_options();
    kategori_numaralari_.fill(0);
    if (!kategori_tablosu(deger))
        return;
    const KategoriSirasi& order = kategori_sirasi(deger);
    for (int position = 0; position < kKategoriSayisi; ++position) {
        kategori_numaralari_[position] = order[position];
        d_kategoriler.add_option(kategori_adi(deger, order[position]));
    }
}

// The name in the language the drop-down was filled with; a number that is not one of 0 to 20 names
// no category: the empty text.
QString menuhareket::kategori_bul(const QString& no) const {
    bool ok = false;
    const int number = no.trimmed().toInt(&ok);
    return ok ? kategori_adi(shared.dildegeri, number) : QString();
}

void menuhareket::server_domainlistesi_oku() {
    shared.domainler.clear();
    for (const serverdomaintablosu& row : serverdomainlistesi.serverdomainler) {
        shared.domainler.push_back(domainListesi{row.id, row.domain, row.uzanti, kategori_bul(row.kategori),
                                                 row.fiyat, row.iletisim, whole_number(row.neden),
                                                 row.dogrulama == u"0"});
    }
}

// Shown over the list while it has no row, in the language of the moment.
void menuhareket::pazar_durumunu_goster() {
    using namespace market_texts;
    const bool shown = pazar_durumu_ != PazarDurumu::Listelendi;
    element(u"pazaryok_uyarisi").set_active(shown);
    if (shown)
        element(u"pazaryok_metni")
            .set_text(pazar_metni[pazar_durumu_ == PazarDurumu::Yukleniyor ? kLoading
                                  : pazar_durumu_ == PazarDurumu::Bos      ? kEmpty
                                                                           : kUnavailable]);
}

platform::Task menuhareket::domainliste_oku() {
    // Rows already listed stay until the new list replaces them.
    if (pazar_durumu_ != PazarDurumu::Listelendi) {
        pazar_durumu_ = PazarDurumu::Yukleniyor;
        pazar_durumunu_goster();
    }
    shared.server_cevap.clear();
    QString answer = co_await scheduler_.post(liste_oku_request(context_.server_url));
    shared.server_cevap = std::move(answer);
    shared.server_fonk_no = 1;
    shared.server_cevap_durum = true;
}

// Whatever the answer, the records are evaluated: at start-up this may be their first evaluation.
// When the first frame has just evaluated them (the answer came in at its end) and nothing was written
// since, that evaluation stands: a second one would list the same rows again.
void menuhareket::liste_cevabi() {
    const std::optional<qint64> writes = std::exchange(answer_may_keep_evaluation_, std::nullopt);
    bool keep = false;
    try {
        keep = writes && *writes == db.yazim_sayaci();
    } catch (const std::exception&) {
        keep = false; // the evaluation says what is wrong
    }
    const auto evaluate = [this, keep] {
        if (!keep)
            hizmet_degerlendirme();
    };
    std::optional<domaintablosuClass> parsed;
    const QString& answer = shared.server_cevap;
    // "0" is the server's word for a market without offers; anything else that is no list means
    // the market could not be read.
    pazar_durumu_ = answer == u"0" ? PazarDurumu::Bos : PazarDurumu::Ulasilamadi;
    if (!answer.isEmpty() && answer != u"hata" && answer != u"0") {
        shared.server_cevap = u"{\"serverdomainler\":"_s + answer + u"}"_s;
        parsed = read_domain_list(shared.server_cevap);
        if (!parsed)
            context_.platform.log.error(
                u"The market list answer is not a JSON array of offers; the market stays empty."_s);
    }
    // The new list is in the server's order: no button has sorted it.
    son_siralama_ = -1;
    siralama_gostergesi();
    if (parsed) {
        serverdomainlistesi = std::move(*parsed);
        shared.server_cevap_durum = false;
        server_domainlistesi_oku();
        pazar_durumu_ = shared.domainler.empty() ? PazarDurumu::Bos : PazarDurumu::Listelendi;
        evaluate();
        if (!shared.domainler.empty())
            shared.domain_listele_emri = 1;
        pazar_durumunu_goster();
    } else {
        shared.domainler.clear();
        pazar_durumunu_goster();
        if (shared.domainelemanlar)
            shared.domain_listesil_emri = 1;
        evaluate();
        shared.server_cevap_durum = false;
    }
}
