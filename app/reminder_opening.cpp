/*
 * Finds the record that holds a reminder's ID, then leaves the record's ID and an opening flag in
 * the shared state.
 */
#include "app/reminder_opening.h"

#include <algorithm>

bool open_reminded_record(menuhareket& controller, SharedState& shared, std::int32_t reminder_id) {
    // Zero would match a record with a zero in one of its four ID fields.
    if (reminder_id == 0)
        return false;
    const auto held = std::ranges::find_if(shared.hizmetler, [reminder_id](const hizmetTablosu& r) {
        return r.notification1ID == reminder_id || r.notification2ID == reminder_id ||
               r.notification3ID == reminder_id || r.notification4ID == reminder_id;
    });
    if (held == shared.hizmetler.end())
        return false;
    controller.menu_home_buton(); // the side menu and the panels close; what lies over all stays

    // `held` is read after the menu call, so that call must not reallocate or reorder hizmetler.
    shared.secilenhizmetID = held->ID;
    (held->hizmettur == 1 ? shared.domaintiklandi : shared.hostingtiklandi) = 1;
    return true;
}
