#include "lookup/undated_answer.h"
#include "shell/menuhareket.h"
#include "shell/names_lines.h"
#include "tracking/remaining_days.h"

using namespace Qt::StringLiterals;

// A registry that publishes no expiry (.de, .nl, .eu, .at among them): the name is registered, so
// the add-domain panel opens with what is known and the user picks the expiry.
bool menuhareket::tarihsiz_cevaplandi(const QString& answer) {
    const std::optional<UndatedValues> values = cut_undated_answer(answer);
    if (!values)
        return false;
    shared.registerer = values->registerer;
    shared.bas_tarih = values->bas_tarih;
    shared.bit_tarih.clear();
    shared.kalangunsayisi = 0;
    shared.tarihsiz_sorgu = true;
    return true;
}

void menuhareket::tarihsiz_paneli_goster() {
    dep_tarihsiz_paneli.set_active(shared.tarihsiz_sorgu);
    if (!shared.tarihsiz_sorgu)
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
    const QDate picked = shared.selectedDate.date();
    shared.bit_tarih = picked.toString(u"yyyy-MM-dd"_s);
    shared.kalangunsayisi = kalan_gun(context_.platform.clock.now().date(), picked);
    dep_bittarih.set_text(shared.gosterim.date(picked));
    dep_kalangun.set_text(QString::number(shared.kalangunsayisi));
}
