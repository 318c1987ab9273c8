#include "market/market_requests.h"

using namespace Qt::StringLiterals;

QString server_script_url(const QString& base_url) {
    QString url = base_url;
    while (url.endsWith(u'/'))
        url.chop(1);
    return url + QStringLiteral("/selvario.php");
}

platform::HttpRequest liste_oku_request(const QString& base_url) {
    return {server_script_url(base_url), {{u"komut"_s, u"liste_oku"_s}}};
}
