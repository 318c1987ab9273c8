#include "shell/menuhareket.h"

// The picker opens on the date last picked with any of the four, not on the label it will fill. Its
// answer may come on another thread, so it only stores the date and then raises the flag with release
// order; the frame step writes the label.
void menuhareket::takvim_ac(std::atomic<bool>& secildi) {
    const QDate on = shared.selectedDate.date();
    SharedState& state = shared;
    context_.platform.date_picker.open(on.year(), on.month() - 1, on.day(), takvim_sozleri,
                                       [&state, &secildi](int year, int month0, int day) {
                                           state.selectedDate =
                                               QDateTime(QDate(year, month0 + 1, day), QTime(0, 0));
                                           secildi.store(true, std::memory_order_release);
                                       });
}

void menuhareket::kayittarihi_takvimi_ac() {
    takvim_ac(shared.kayittarih_secildi);
}

void menuhareket::bitistarihi_takvimi_ac() {
    takvim_ac(shared.bitistarih_secildi);
}

void menuhareket::hgp_kayittarihi_takvimi_ac() {
    takvim_ac(shared.hgp_kayittarih_secildi);
}

void menuhareket::hgp_bitistarihi_takvimi_ac() {
    takvim_ac(shared.hgp_bitistarih_secildi);
}

void menuhareket::dep_bitistarihi_takvimi_ac() {
    takvim_ac(shared.dep_bitistarih_secildi);
}
