#pragma once

#include <QString>

// The one script of the app's server, "/selvario.php" under its base URL; every request is a form
// whose first field "komut" names the command.
QString server_script_url(const QString& base_url);
