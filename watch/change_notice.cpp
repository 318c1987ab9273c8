#include "watch/change_notice.h"

#include "shell/watch_lines.h"
#include "tracking/reminder_plan.h"

#include <limits>

namespace watch {

Notice change_notice(const GecmisKaydi& change, const LineOf& line, const DisplayedValues& gosterim) {
    return {change.domain + line(watch_lines::kChangeTitle), change_sentence(change, line, gosterim)};
}

std::int32_t notice_id(qint64 kimlik) {
    constexpr qint64 count =
        qint64{std::numeric_limits<std::int32_t>::max()} - reminders::kChangeNoticeFirstId + 1;
    return static_cast<std::int32_t>(reminders::kChangeNoticeFirstId + (kimlik % count + count) % count);
}

} // namespace watch
