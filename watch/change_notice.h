#pragma once

#include "storage/gecmis_kaydi.h"
#include "watch/change_words.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace watch {

// What the notification of one change says: the record's name with the title's words, and the change.
struct Notice {
    QString title;
    QString text;
};
using NoticeWords = std::function<Notice(const GecmisKaydi& change)>;

Notice change_notice(const GecmisKaydi& change, const LineOf& line, const DisplayedValues& gosterim);

// The notification identifier of the history row `kimlik`: each change its own, in turn, so that one
// change never replaces the notice of another still on screen.
std::int32_t notice_id(qint64 kimlik);

} // namespace watch
