#pragma once

#include "storage/gecmis_kaydi.h"
#include "tracking/reminder_plan.h"
#include "watch/change_words.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>

namespace watch {

// What the notification of one change says: the record's name with the title's words, and the change.
struct Notice {
    QString title;
    QString text;
};
using NoticeWords = std::function<Notice(const GecmisKaydi& change)>;

Notice change_notice(const GecmisKaydi& change, const LineOf& line, const DisplayedValues& gosterim);

// How many notification identifiers the changes take in turn.
inline constexpr qint64 kNoticeIds =
    qint64{std::numeric_limits<std::int32_t>::max()} - reminders::kChangeNoticeFirstId + 1;
// The notification identifier of the history row `kimlik`: each change its own, in turn, so that one
// change never replaces the notice of another still on screen.
std::int32_t notice_id(qint64 kimlik);

} // namespace watch
