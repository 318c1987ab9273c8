/*
 * Drops all trailing slashes first: base "x//" gives "x/selvario.php".
 */
#include "shell/server_script.h"

QString server_script_url(const QString& base_url) {
    QString url = base_url;
    while (url.endsWith(u'/'))
        url.chop(1);
    return url + QStringLiteral("/selvario.php");
}
