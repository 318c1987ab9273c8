#pragma once

#include "platform/log.h"
#include "storage/hizmet_tablosu.h"
#include "storage/market_records.h"
#include "storage/veritabani.h"
#include "storage/yenileme_durumu.h"
#include "tracking/notification_manager.h"
#include "tracking/reminder_plan.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace undo {

// A record as it was when it was deleted, with what lives beside it, so that undo can put all of it
// back. `satisdurumu` of the record says what the market holds after the delete: 1 only when the
// offer was left standing.
struct DeletedRecord {
    hizmetTablosu record;
    std::optional<YenilemeDurumu> refresh;
    // The market offer the delete withdrew, to be placed again by an undo.
    std::optional<serverdomaintablosu> offer;
};

// One delete of one record or many, and its undo.
class RecordDeletion {
public:
    RecordDeletion(veritabani& db, NotificationManager& notifications, platform::Log& log)
        : db_(db), notifications_(notifications), log_(log) {}

    // Deletes each record and cancels its reminders. A record the database refuses stays as it is
    // (logged) and is not in the result; the others are deleted all the same.
    std::vector<DeletedRecord> remove(const std::vector<hizmetTablosu>& records,
                                      const std::unordered_map<int, YenilemeDurumu>& refresh);

    // What a restore needs of the moment: the reminders' texts of each kind, the local time, and
    // whether reminders are scheduled at all on this device.
    struct Moment {
        std::function<reminders::Texts(bool domain)> texts;
        QDateTime now;
        bool notify = true;
    };
    // Stores the records again under their IDs with their refresh state, and schedules again every
    // reminder that was on and is still ahead, under its identifier. Returns the IDs stored (a record
    // whose ID a new record has taken meanwhile stays deleted, logged).
    std::vector<int> restore(const std::vector<DeletedRecord>& deleted, const Moment& moment);

private:
    veritabani& db_;
    NotificationManager& notifications_;
    platform::Log& log_;
};

} // namespace undo
