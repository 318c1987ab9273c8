#include "shell/contact_address.h"
#include "shell/desktop_lines.h"
#include "shell/menuhareket.h"

using namespace Qt::StringLiterals;

// Only the five configured addresses ever reach the system. One that nothing on the desktop opens is
// shown on the about panel with a button that copies it, instead of failing without a word.
bool menuhareket::baglanti_ac(const QString& adres) {
    if (adres.isEmpty())
        return false;
    ui::Element& fallback = element(u"iletisim_yedegi");
    if (context_.platform.links.open(adres)) {
        fallback.set_active(false);
        return true;
    }
    element_in(fallback, u"iletisim_yedegi_adres").set_text(contact_shown_form(adres));
    fallback.set_active(true);
    return false;
}

void menuhareket::iletisim_kopyala_buton() {
    context_.platform.links.copy(element(u"iletisim_yedegi_adres").text());
    uyari_goster(context_.localizations.language(shared.dildegeri, desktop_lines::kContactCopied));
}

void menuhareket::telefonla_arama() {
    baglanti_ac(context_.link_settings.telefon_adresi);
}

void menuhareket::mail() {
    baglanti_ac(context_.link_settings.mail_adresi);
}

void menuhareket::websitesi() {
    baglanti_ac(context_.link_settings.websitesi_adresi);
}

void menuhareket::whatsup() {
    baglanti_ac(context_.link_settings.whatsapp_adresi);
}

// Nothing is saved first: every change is stored as it is made.
void menuhareket::uygulama_guncelle_buton() {
    const QString& adres = context_.link_settings.guncelleme_adresi;
    if (!adres.isEmpty() && !baglanti_ac(adres)) {
        // Quitting would take away the address the user needs to update by hand: the about panel shows it.
        menu_hakkinda_buton();
        element(u"iletisim_yedegi").set_active(true);
        return;
    }
    context_.platform.services.quit();
}

// The check may answer on another thread and after this screen is gone: it reaches only the
// process-long push client and log.
void menuhareket::push_kaydi() {
    platform::PushMessaging& push = context_.platform.push;
    platform::Log& log = context_.platform.log;
    push.check_dependencies([&push, &log](const platform::PushStatus& status) {
        if (!status.available) {
            log.error(u"Could not resolve all push messaging dependencies: "_s + status.name);
            return;
        }
        push.start(
            [&log](const QString& sender, const QString& token) { OnTokenReceived(log, sender, token); },
            [&log](const QString& sender, const platform::PushMessage& e) {
                OnMessageReceived(log, sender, e);
            });
    });
}

// The token stays with the push client: it is neither logged nor sent anywhere.
void menuhareket::OnTokenReceived(platform::Log& log, const QString& /*sender*/, const QString& /*token*/) {
    log.info(u"Received a registration token"_s);
}

void menuhareket::OnMessageReceived(platform::Log& log, const QString& /*sender*/,
                                    const platform::PushMessage& e) {
    log.info(u"Received a new message from: "_s + e.from);
}
