#include "settings/preferences.h"
#include "shell/menuhareket.h"
#include "shell/reminder_lines.h"
#include "tracking/plan_execution.h"
#include "tracking/reminder_reconcile.h"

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
    return {not_text[1],
            {not_text[first], not_text[first + 1], not_text[first + 2], not_text[first + 3]},
            Preferences(context_.platform.services.data_folder()).reminder_time()};
}

QString menuhareket::kaydedildi_mesaji(bool shortened) const {
    const QString saved = shortened ? uyari[3] + shared.t_sureuyarisi : uyari[3];
    // The save alert comes after the reminders were tried: it must not hide that some are missing.
    if (hatirlatmalar_eksik_)
        return saved + u"\n"_s + eksik_hatirlatma_metni();
    return saved;
}

QString menuhareket::eksik_hatirlatma_metni() const {
    return context_.localizations.language(shared.dildegeri, reminder_lines::kRemindersMissing);
}

void menuhareket::plani_uygula(int ID, const reminders::Plan& plan) {
    reminders::uygula(db, notifications_, context_.platform.log, ID, plan);
    if (notifications_.take_failure())
        hatirlatmalari_uzlastir();
}

// Unknown counts as held: the pass that follows says what it cannot read.
bool menuhareket::holds_reminders() {
    const std::optional<std::vector<platform::HeldNotification>> held = notifications_.held();
    return !held || !held->empty();
}

bool menuhareket::hatirlatmalari_uzlastir() {
    const reminders::Uzlasma result = reminders::uzlastir(
        db, notifications_, context_.platform.log, context_.platform.clock.now(), hatirlatma_metinleri(true),
        hatirlatma_metinleri(false), sertifika_hatirlatmalari());
    notifications_.take_failure(); // what failed before is covered by this
    hatirlatmalar_eksik_ = !result.ok;
    if (!result.ok)
        uyari_goster(eksik_hatirlatma_metni());
    return result.ok;
}
