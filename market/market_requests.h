#pragma once

#include "platform/http.h"

#include <QString>

// The market's requests to the server script.
platform::HttpRequest liste_oku_request(const QString& base_url);
