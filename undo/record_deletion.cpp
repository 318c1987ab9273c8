/*
 * Deletes records together with their reminders and later puts the same records back. The list
 * that remove returns is what restore takes, so the snapshots in it must hold everything needed to
 * rebuild the row, its refresh state and its reminders. Both work record by record, and a failure
 * on one record does not stop the rest.
 */
#include "undo/record_deletion.h"

#include "tracking/plan_execution.h"

using namespace Qt::StringLiterals;

namespace undo {

namespace {

reminders::Identifiers identifiers(const hizmetTablosu& r) {
    return {r.notification1ID, r.notification2ID, r.notification3ID, r.notification4ID};
}

} // namespace

std::vector<DeletedRecord> RecordDeletion::remove(const std::vector<hizmetTablosu>& records,
                                                  const std::unordered_map<int, YenilemeDurumu>& refresh) {
    std::vector<DeletedRecord> deleted;
    for (const hizmetTablosu& r : records) {
        try {
            if (db_.delete_hizmet(r.ID) != 0)
                continue;
        } catch (const std::exception& e) {
            log_.error(u"The record could not be deleted: "_s + QString::fromUtf8(e.what()));
            continue;
        }
        // The reminders are cancelled only once the row is gone, so a record that could not be
        // deleted keeps them.
        reminders::uygula(db_, notifications_, log_, r.ID, reminders::silme_plani(identifiers(r)));
        DeletedRecord& d = deleted.emplace_back();
        d.record = r;
        if (const auto found = refresh.find(r.ID); found != refresh.end())
            d.refresh = found->second;
    }
    return deleted;
}

std::vector<int> RecordDeletion::restore(const std::vector<DeletedRecord>& deleted, const Moment& moment) {
    std::vector<int> restored;
    for (const DeletedRecord& d : deleted) {
        const hizmetTablosu& r = d.record;
        // A record that does not go back is skipped before its refresh state or reminders are
        // touched, and its ID is missing from the result.
        if (!db_.geri_yukle(r))
            continue;
        // Inserting a row clears its refresh state; it comes back as it was.
        if (d.refresh)
            db_.yenileme_yaz(*d.refresh);
        restored.push_back(r.ID);
        // The ID is already counted by now: with notifications off a record is still restored,
        // just without reminders.
        if (!moment.notify)
            continue;
        reminders::Request request;
        request.ID = r.ID;
        request.R = r.kalangunsayisi;
        request.slots = {r.notification1Var == 1, r.notification2Var == 1, r.notification3Var == 1,
                         r.notification4Var == 1};
        request.name = r.domain;
        request.texts = moment.texts(r.hizmettur == 1);
        request.now = moment.now;
        request.stored = identifiers(r);
        reminders::Plan plan = reminders::guncelleme_plani(request);
        // The delete cancelled them already; a reminder whose day passed while the record was gone
        // is not shown late.
        plan.cancel.clear();
        // The comparison includes equality: at 09:00 a reminder set for 09:00 is dropped and one
        // for 09:01 stays.
        std::erase_if(plan.schedule, [&](const reminders::Scheduled& s) { return s.time <= moment.now; });
        reminders::uygula(db_, notifications_, log_, r.ID, plan);
    }
    return restored;
}

} // namespace undo
