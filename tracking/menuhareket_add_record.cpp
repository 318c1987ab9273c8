#include "shell/menuhareket.h"
#include "shell/panel_state.h"

using namespace Qt::StringLiterals;

void menuhareket::secimpaneli_domainbuton() {
    domainsorgulapaneli.set_active(true);
    secimpaneli.set_active(false);
    shared.gosterilenpanel = kLookup;
}

// Opens the hosting add panel freshly reset; the provider keeps what was typed last.
void menuhareket::secimpaneli_hostingbuton() {
    secimpaneli.set_active(false);
    hosting_eklepaneli.set_active(true);
    host_isim.set_text(QString());
    host_kayittarihi.set_text(QString());
    host_bitistarihi.set_text(QString());
    for (ui::Element* toggle : {&toggle_host_3gun, &toggle_host_7gun, &toggle_host_15gun, &toggle_host_30gun})
        toggle->set_on(false);
    shared.gosterilenpanel = kHostingAdd;
    const QDate today = context_.platform.clock.now().date();
    host_kayittarihi.set_text(shared.gosterim.date(today));
    // A day that the next month lacks becomes that month's last day.
    host_bitistarihi.set_text(shared.gosterim.date(today.addMonths(1)));
}
