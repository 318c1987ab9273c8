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

ImportWriter::ImportWriter(veritabani& db, const std::vector<hizmetTablosu>& kayitlar, QDateTime now)
    : db_(db), kayitlar_(kayitlar), now_(std::move(now)),
      transaction_(std::make_unique<veritabani::Transaction>(db)) {
    ids_.reserve(kayitlar.size());
}

ImportWriter::~ImportWriter() = default;

bool ImportWriter::step(std::size_t count) {
    if (failed_ || !transaction_)
        return false;
    try {
        for (std::size_t end = std::min(kayitlar_.size(), ids_.size() + count); ids_.size() < end;) {
            const hizmetTablosu& k = kayitlar_[ids_.size()];
            // `inserthizmet` has logged its failure; the transaction is rolled back with this writer.
            if (!db_.inserthizmet(k.hizmettur, k.domain, k.register_, k.bastarih, k.bittarih,
                                  k.kalangunsayisi, 0, k.notification1Var, 0, k.notification2Var, 0,
                                  k.notification3Var, 0, k.notification4Var, k.satisdurumu))
                return fail();
            const int ID = db_.soneklenenID_bul();
            const reminders::Flags on = {k.notification1Var == 1, k.notification2Var == 1,
                                         k.notification3Var == 1, k.notification4Var == 1};
            std::array<int, reminders::kSlots> slot_ids{};
            bool any = false;
            for (int slot = 1; slot <= reminders::kSlots; ++slot)
                if (on[slot - 1]) {
                    slot_ids[slot - 1] = reminders::kimlik(ID, now_.time(), slot).value_or(0);
                    any = true;
                }
            if (any && !db_.update_notification_ids(ID, slot_ids))
                return fail();
            ids_.push_back(ID);
        }
    } catch (const std::exception&) {
        return fail();
    }
    return true;
}

std::optional<std::vector<int>> ImportWriter::finish() {
    if (failed_ || !transaction_ || !done())
        return std::nullopt;
    try {
        transaction_->commit();
    } catch (const std::exception&) {
        fail();
        return std::nullopt;
    }
    transaction_.reset();
    return std::move(ids_);
}

bool ImportWriter::fail() {
    failed_ = true;
    transaction_.reset(); // rolls back every record written so far
    return false;
}

std::optional<std::vector<int>> store_all(veritabani& db, const std::vector<hizmetTablosu>& kayitlar,
                                          const QDateTime& now) {
    try {
        ImportWriter writer(db, kayitlar, now);
        if (!writer.step(kayitlar.size()))
            return std::nullopt;
        return writer.finish();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace exchange
