#pragma once

#include "shell/displayed_values.h"
#include "storage/gecmis_kaydi.h"
#include "watch/change_notice.h"
#include "watch/change_words.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace watch {

// What the certificate reminders and registry-change notices among some reminder identifiers refer
// to, read from manager.db, so that each is worded when it is shown or sent, in the language in use
// then. The words stored when it was scheduled stay in the reminder store for builds that word
// nothing themselves, and for a notice whose record or change is gone.
class NoticeIndex {
public:
    // Reads manager.db of `folder` for those of `ids` that are such notices: nothing found when there
    // is no file, or one made before these tables. Throws DbError.
    static NoticeIndex read(const QString& folder, const std::vector<std::int32_t>& ids);

    // What notice `id` says now; none when it is no notice read here.
    std::optional<Notice> words(std::int32_t id, const LineOf& line, const DisplayedValues& gosterim) const;

private:
    struct Certificate {
        QString name; // as shown
        int slot = 0;
    };
    QHash<std::int32_t, Certificate> certificates_;
    QHash<std::int32_t, GecmisKaydi> changes_;
};

} // namespace watch
