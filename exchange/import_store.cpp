#include "exchange/import_store.h"

#include "storage/veritabani.h"
#include "tracking/remaining_days.h"
#include "tracking/reminder_plan.h"

#include <algorithm>

namespace exchange {

void settle(hizmetTablosu& k, QDate today) {
    k.kalangunsayisi = std::max(0, kalan_gun(today, k.bittarih).value_or(0));
    const reminders::Flags asked = {k.notification1Var == 1, k.notification2Var == 1, k.notification3Var == 1,
                                    k.notification4Var == 1};
    reminders::Flags on{};
    if (k.kalangunsayisi > reminders::kLeadDays[0])
        on = reminders::sure_kurali(k.kalangunsayisi, asked).slots;
    k.notification1Var = on[0];
    k.notification2Var = on[1];
    k.notification3Var = on[2];
    k.notification4Var = on[3];
    k.notification1ID = k.notification2ID = k.notification3ID = k.notification4ID = 0;
}

namespace {

constexpr std::size_t kProgressEvery = 500;

} // namespace

std::optional<std::vector<int>> store_all(veritabani& db, const std::vector<hizmetTablosu>& kayitlar,
                                          const QDateTime& now,
                                          const std::function<void(std::size_t)>& progress) {
    std::vector<int> ids;
    ids.reserve(kayitlar.size());
    try {
        veritabani::Transaction transaction(db);
        for (const hizmetTablosu& k : kayitlar) {
            // `inserthizmet` has logged its failure; leaving the scope rolls every insert back.
            if (!db.inserthizmet(k.hizmettur, k.domain, k.register_, k.bastarih, k.bittarih, k.kalangunsayisi,
                                 0, k.notification1Var, 0, k.notification2Var, 0, k.notification3Var, 0,
                                 k.notification4Var, k.satisdurumu))
                return std::nullopt;
            const int ID = db.soneklenenID_bul();
            ids.push_back(ID);
            const reminders::Flags on = {k.notification1Var == 1, k.notification2Var == 1,
                                         k.notification3Var == 1, k.notification4Var == 1};
            std::array<int, reminders::kSlots> slot_ids{};
            bool any = false;
            for (int slot = 1; slot <= reminders::kSlots; ++slot)
                if (on[slot - 1]) {
                    slot_ids[slot - 1] = reminders::kimlik(ID, now.time(), slot).value_or(0);
                    any = true;
                }
            if (any && !db.update_notification_ids(ID, slot_ids))
                return std::nullopt;
            if (progress && ids.size() % kProgressEvery == 0)
                progress(ids.size());
        }
        transaction.commit();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return ids;
}

} // namespace exchange
