/*
 * Builds the title and text of a change's notification, and maps its history row to an identifier.
 */
#include "watch/change_notice.h"

#include "names/domain_forms.h"
#include "shell/watch_lines.h"

namespace watch {

Notice change_notice(const GecmisKaydi& change, const LineOf& line, const DisplayedValues& gosterim) {
    return {shown_form(change.domain) + line(watch_lines::kChangeTitle),
            change_sentence(change, line, gosterim)};
}

std::int32_t notice_id(qint64 kimlik) {
    // The second remainder keeps a negative `kimlik` in range: -1 gives the last identifier.
    return static_cast<std::int32_t>(reminders::kChangeNoticeFirstId +
                                     (kimlik % kNoticeIds + kNoticeIds) % kNoticeIds);
}

} // namespace watch
