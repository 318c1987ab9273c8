#include "shell/menuhareket.h"
#include "tracking/plan_execution.h"

using namespace Qt::StringLiterals;

reminders::LeadTimeResult menuhareket::sure_kurali_uygula(const Toggles& toggles, int R) {
    reminders::Flags on{};
    for (int k = 0; k < reminders::kSlots; ++k)
        on[k] = toggles[k]->on();
    const reminders::LeadTimeResult rule = reminders::sure_kurali(R, on);
    for (int k = 0; k < reminders::kSlots; ++k)
        if (on[k] && !rule.slots[k])
            toggles[k]->set_on(false);
    return rule;
}

// Domains speak of texts 2 to 5, hosting accounts of 6 to 9; both titles end in text 1.
reminders::Texts menuhareket::hatirlatma_metinleri(bool domain) const {
    const int first = domain ? 2 : 6;
    return {not_text[1], {not_text[first], not_text[first + 1], not_text[first + 2], not_text[first + 3]}};
}

QString menuhareket::kaydedildi_mesaji(bool shortened) const {
    return shortened ? uyari[3] + shared.t_sureuyarisi : uyari[3];
}

void menuhareket::plani_uygula(int ID, const reminders::Plan& plan) {
    reminders::uygula(db, notifications_, context_.platform.log, ID, plan);
}
