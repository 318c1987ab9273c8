#pragma once

#include "platform/http.h"

#include <QString>

// The market's requests to the server script. The owner key goes last, as the server reads it.
platform::HttpRequest liste_oku_request(const QString& base_url);
platform::HttpRequest domain_kaydet_request(const QString& base_url, const QString& domain,
                                            const QString& uzanti, const QString& kategori,
                                            const QString& fiyat, const QString& iletisim,
                                            const QString& anahtar);
platform::HttpRequest domain_sil_request(const QString& base_url, const QString& domain,
                                         const QString& uzanti, int neden, const QString& anahtar);
