#include "market/market_requests.h"

#include "shell/server_script.h"

using namespace Qt::StringLiterals;

platform::HttpRequest liste_oku_request(const QString& base_url) {
    return {server_script_url(base_url), {{u"komut"_s, u"liste_oku"_s}}};
}
