/*
 * Builds the lookup request from the server script's URL, two form fields and the lookup's answer
 * bound.
 */
#include "lookup/lookup_request.h"

#include "shell/server_script.h"

using namespace Qt::StringLiterals;

platform::HttpRequest domainkontrol_request(const QString& base_url, const QString& domain) {
    return {server_script_url(base_url),
            {{u"komut"_s, u"domainkontrol"_s}, {u"domain"_s, domain}},
            bounds::kLookupAnswerBytes};
}
