#include "shell/menuhareket.h"

using namespace Qt::StringLiterals;

namespace {

// Slot k (from 0) keeps its identifier in the record's field notification(k+1)ID.
void store_notification_id(veritabani& db, int k, int ID, std::int32_t id) {
    switch (k) {
    case 0:
        db.update_notification1ID(ID, id);
        break;
    case 1:
        db.update_notification2ID(ID, id);
        break;
    case 2:
        db.update_notification3ID(ID, id);
        break;
    case 3:
        db.update_notification4ID(ID, id);
        break;
    }
}

} // namespace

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
    platform::Log& log = context_.platform.log;
    for (std::int32_t id : plan.cancel)
        notifications_.Cancel(id);
    for (const reminders::Scheduled& s : plan.schedule) {
        log.info(
            u"Reminder %1 of record %2 fires at %3"_s.arg(s.id).arg(ID).arg(s.time.toString(Qt::ISODate)));
        notifications_.SendNotification(s.id, s.time, s.title, s.text);
    }
    for (int k = 0; k < reminders::kSlots; ++k)
        if (plan.store[k])
            store_notification_id(db, k, ID, *plan.store[k]);
    for (int slot : plan.unscheduled)
        log.error(
            u"Record %1 is beyond the reminder identifiers; its reminder %2 was not scheduled."_s.arg(ID).arg(
                slot));
}
