#include "shell/menuhareket.h"
#include "tracking/remaining_days.h"

using namespace Qt::StringLiterals;

// A registry that publishes no expiry (.de, .nl, .eu, .at among them): the name is registered, so
// the add-domain panel opens with what is known and the user picks the expiry.
void menuhareket::tarihsiz_paneli_goster(bool tarihsiz) {
    dep_tarihsiz_paneli.set_active(tarihsiz);
    if (!tarihsiz)
        return;
    dep_bittarih.set_text(QString());
    dep_kalangun.set_text(QString());
}

// The frame step after the picker's answer: the expiry and the days left, as a lookup would give them.
void menuhareket::tarihsiz_tarih_secimi() {
    // Acquire pairs with the picker's release: a raised flag comes with its date.
    if (!shared.dep_bitistarih_secildi.load(std::memory_order_acquire))
        return;
    shared.dep_bitistarih_secildi.store(false, std::memory_order_relaxed);
    // Only while the panel still waits for it: a pick that comes after the panel closed is dropped.
    if (!domain_eklepaneli.active() || !dep_tarihsiz_paneli.active())
        return;
    const QDate picked = shared.selectedDate.date();
    dep_bittarih.set_text(shared.gosterim.date(picked));
    dep_kalangun.set_text(QString::number(kalan_gun(context_.platform.clock.now().date(), picked)));
}
