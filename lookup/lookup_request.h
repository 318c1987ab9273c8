#pragma once

#include "platform/http.h"

#include <QString>

// The lookup of one domain: the server relays its WHOIS text. The name goes as it is handed over, not
// trimmed or lowered.
platform::HttpRequest domainkontrol_request(const QString& base_url, const QString& domain);
