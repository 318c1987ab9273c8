/*
 * Builds the three commands for the server script as name and value pairs, the command itself
 * under "komut" first. Nothing is sent or checked here: callers post the result through their
 * scheduler and must bring the name already split into domain and uzanti.
 */
#include "market/market_requests.h"

#include "shell/server_script.h"

using namespace Qt::StringLiterals;

platform::HttpRequest liste_oku_request(const QString& base_url) {
    // Only this request sets the third member; the other two leave it at its default.
    return {server_script_url(base_url), {{u"komut"_s, u"liste_oku"_s}}, bounds::kMarketListBytes};
}

platform::HttpRequest domain_kaydet_request(const QString& base_url, const QString& domain,
                                            const QString& uzanti, const QString& kategori,
                                            const QString& fiyat, const QString& iletisim,
                                            const QString& anahtar) {
    // kategori is expected as the category's number in text, not its translated name: kategori_bul
    // turns it back into a name when the list is read.
    return {server_script_url(base_url),
            {{u"komut"_s, u"domain_kaydet"_s},
             {u"domain"_s, domain},
             {u"uzanti"_s, uzanti},
             {u"kategori"_s, kategori},
             {u"fiyat"_s, fiyat},
             {u"iletisim"_s, iletisim},
             {u"anahtar"_s, anahtar}}};
}

platform::HttpRequest domain_sil_request(const QString& base_url, const QString& domain,
                                         const QString& uzanti, int neden, const QString& anahtar) {
    return {server_script_url(base_url),
            {{u"komut"_s, u"domain_sil"_s},
             {u"domain"_s, domain},
             {u"uzanti"_s, uzanti},
             {u"neden"_s, QString::number(neden)},
             {u"anahtar"_s, anahtar}}};
}
