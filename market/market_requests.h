#pragma once

#include "platform/http.h"

#include <QString>

// Requests to the server script "/selvario.php", each a form whose first field "komut" names the command.
QString server_script_url(const QString& base_url);
platform::HttpRequest liste_oku_request(const QString& base_url);
