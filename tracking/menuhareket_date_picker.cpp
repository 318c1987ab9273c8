#include "shell/menuhareket.h"

// The picker opens on the date of the field it will fill; an empty or unreadable field opens it on
// today. Its answer may come on another thread, so it only stores the date and then raises the flag
// with release order; the frame step writes the field. A date no record can hold is no answer.
void menuhareket::takvim_ac(std::atomic<bool>& secildi, const ui::Element& alan) {
    const QDate on = shared.gosterim.typed_date(alan.text()).value_or(context_.platform.clock.now().date());
    SharedState& state = shared;
    context_.platform.date_picker.open(on.year(), on.month() - 1, on.day(), takvim_sozleri,
                                       [&state, &secildi](int year, int month0, int day) {
                                           const QDate picked(year, month0 + 1, day);
                                           if (!DisplayedValues::storable(picked))
                                               return;
                                           state.selectedDate = QDateTime(picked, QTime(0, 0));
                                           secildi.store(true, std::memory_order_release);
                                       });
}

void menuhareket::kayittarihi_takvimi_ac() {
    takvim_ac(shared.kayittarih_secildi, host_kayittarihi);
}

void menuhareket::bitistarihi_takvimi_ac() {
    takvim_ac(shared.bitistarih_secildi, host_bitistarihi);
}

void menuhareket::hgp_kayittarihi_takvimi_ac() {
    takvim_ac(shared.hgp_kayittarih_secildi, hgp_bastarih);
}

void menuhareket::hgp_bitistarihi_takvimi_ac() {
    takvim_ac(shared.hgp_bitistarih_secildi, hgp_bittarih);
}

std::optional<std::pair<QString, QString>> menuhareket::yazilan_tarihler(const ui::Element& bas,
                                                                         const ui::Element& bit) {
    const std::optional<QDate> start = shared.gosterim.typed_date(bas.text());
    const std::optional<QDate> end = shared.gosterim.typed_date(bit.text());
    if (!start || !end) {
        // The example is today, in the very form the field reads.
        const QString example = shared.gosterim.date(context_.platform.clock.now().date());
        uyari_goster(tarih_okunamadi_metni.arg(start ? bit.text() : bas.text(), example));
        return std::nullopt;
    }
    return std::pair{start->toString(Qt::ISODate), end->toString(Qt::ISODate)};
}

void menuhareket::dep_bitistarihi_takvimi_ac() {
    takvim_ac(shared.dep_bitistarih_secildi, dep_bittarih);
}
