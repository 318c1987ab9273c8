/*
 * Turns imported records into stored rows. `settle` fixes a record's days left and reminder flags
 * before it is written, and ImportWriter inserts rows and their reminder identifiers under one
 * transaction that `step` fills and `finish` commits. Any failure drops that transaction, and from
 * then on both calls return false. `store_all` runs the whole sequence for records already in
 * memory.
 */
#include "exchange/import_store.h"

#include "storage/veritabani.h"
#include "tracking/remaining_days.h"
#include "tracking/reminder_plan.h"

#include <algorithm>

namespace exchange {

void settle(hizmetTablosu& k, QDate today) {
    // An expiry that yields no day count becomes 0, as a lapsed one does, so the check below
    // leaves its reminders off.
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

ImportWriter::ImportWriter(veritabani& db, std::size_t count, Record record, QDateTime now)
    : db_(db), count_(count), record_(std::move(record)), now_(std::move(now)),
      transaction_(std::make_unique<veritabani::Transaction>(db)) {}

ImportWriter::~ImportWriter() = default;

bool ImportWriter::step(std::size_t count) {
    if (failed_ || !transaction_)
        return false;
    try {
        // The end is fixed once per call and capped at the total: 1200 records in steps of 500
        // stop at 500, 1000 and 1200.
        for (const std::size_t end = std::min(count_, written_ + count); written_ < end; ++written_) {
            const hizmetTablosu k = record_(written_);
            // `inserthizmet` has logged its failure; the transaction is rolled back with this writer.
            if (!db_.inserthizmet(k.hizmettur, k.domain, k.register_, k.bastarih, k.bittarih,
                                  k.kalangunsayisi, 0, k.notification1Var, 0, k.notification2Var, 0,
                                  k.notification3Var, 0, k.notification4Var, k.satisdurumu))
                return fail();
            // Must directly follow the insert, since it asks for the last added ID.
            const int ID = db_.soneklenenID_bul();
            const reminders::Flags on = {k.notification1Var == 1, k.notification2Var == 1,
                                         k.notification3Var == 1, k.notification4Var == 1};
            std::array<int, reminders::kSlots> slot_ids{};
            bool any = false;
            for (int slot = 1; slot <= reminders::kSlots; ++slot)
                if (on[slot - 1]) {
                    // Slots count from 1 for `kimlik` but from 0 in the arrays; a slot without an
                    // identifier keeps 0.
                    slot_ids[slot - 1] = reminders::kimlik(ID, now_.time(), slot).value_or(0);
                    any = true;
                }
            if (any && !db_.update_notification_ids(ID, slot_ids))
                return fail();
        }
    } catch (const std::exception&) {
        return fail();
    }
    return true;
}

bool ImportWriter::finish() {
    // Refuses a partial import: the transaction stays open, so the remaining steps can still run.
    if (failed_ || !transaction_ || !done())
        return false;
    try {
        transaction_->commit();
    } catch (const std::exception&) {
        return fail();
    }
    // With the transaction gone, a later `step` or `finish` returns false.
    transaction_.reset();
    return true;
}

bool ImportWriter::fail() {
    failed_ = true;
    transaction_.reset(); // rolls back every record written so far
    return false;
}

bool store_all(veritabani& db, const std::vector<hizmetTablosu>& kayitlar, const QDateTime& now) {
    try {
        ImportWriter writer(
            db, kayitlar.size(), [&kayitlar](std::size_t i) { return kayitlar[i]; }, now);
        // An empty list writes nothing, commits and returns true.
        return writer.step(kayitlar.size()) && writer.finish();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace exchange
