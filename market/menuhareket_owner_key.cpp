#include "market/owner_key.h"
#include "shell/menuhareket.h"
#include "shell/reminder_lines.h"

using namespace Qt::StringLiterals;

// Told at start rather than when the market next needs the key: a new key then takes the old one's
// place silently, and only the old file withdraws the offers made with it.
void menuhareket::show_owner_key_kept_aside() {
    const QString kept_as = bozuk_anahtari_ayir(shared.dosyayolu, context_.platform.log);
    if (kept_as.isEmpty())
        return;
    const QString notice =
        context_.localizations.language(shared.dildegeri, reminder_lines::kOwnerKeyKeptAside)
            .arg(kept_as.section(u'/', -1));
    // Another start-up notice may already be up: both are said.
    uyari_goster(kullaniciuyaripaneli.active() ? kullaniciuyaripaneli_mesaj.text() + u"\n\n"_s + notice
                                               : notice);
}
