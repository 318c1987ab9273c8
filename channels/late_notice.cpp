/*
 * Puts the counts of late reminders on both channels into one line, from a list at hand or from a
 * folder's ledger, and gives an empty string when there is nothing to tell.
 */
#include "channels/late_notice.h"

#include "channels/channel_lines.h"
#include "storage/db_error.h"

namespace channels {

QString late_text(const std::vector<DeliveryLedger::Late>& late, const std::function<QString(int)>& line) {
    int mail = 0, hook = 0;
    // Counts are assigned, not added, so one entry a channel is expected.
    for (const DeliveryLedger::Late& l : late)
        (l.channel == Channel::Mail ? mail : hook) = l.count;
    return mail + hook > 0 ? line(channel_lines::kLate).arg(mail).arg(hook) : QString();
}

QString late_notice(const QString& folder, const QDateTime& now, const std::function<QString(int)>& line) {
    try {
        if (const std::unique_ptr<DeliveryLedger> ledger = DeliveryLedger::open(folder))
            return late_text(ledger->late(now), line);
    } catch (const DbError&) {
    }
    return {};
}

} // namespace channels
