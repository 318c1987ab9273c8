/*
 * Words notices in two steps. `read` turns reminder identifiers into lookups in manager.db and
 * copies the rows it finds into two hashes. `words` then works from those hashes alone, so it
 * needs no database and takes its language from the `line` callback of the moment. The index is a
 * snapshot: a row changed after `read` shows only in a new index.
 */
#include "watch/notice_wording.h"

#include "names/domain_forms.h"
#include "shell/watch_lines.h"
#include "storage/db_error.h"
#include "storage/sqlite_file.h"
#include "storage/statement.h"
#include "tracking/reminder_plan.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace watch {

NoticeIndex NoticeIndex::read(const QString& folder, const std::vector<std::int32_t>& ids) {
    NoticeIndex index;
    const QString path = QDir(folder).filePath(u"manager.db"_s);
    const bool any = std::ranges::any_of(ids, [](std::int32_t id) {
        return reminders::is_change_notice(id) || reminders::sertifika_yeri(id);
    });
    // A read-only open does not create a missing file, so without this test an absent database
    // would end in DbError instead of an empty index.
    if (!any || !QFile::exists(path))
        return index;
    // Declared before the statements so that it is destroyed after them.
    sqlite_file::Connection db;
    if (const QString error = db.open(path, SQLITE_OPEN_READONLY); !error.isEmpty())
        throw DbError(error.toStdString());
    // Waits up to 5 seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db.get(), 5000);
    // Preparing a query on a table that does not exist fails, so `change` stays empty without
    // `gecmis`, and change notices are then skipped.
    const bool history = !sqlite_file::columns(db.get(), "gecmis").isEmpty();
    Statement record(db.get(), "SELECT domain FROM hizmetler WHERE ID = ?1 AND hizmettur = 1");
    std::optional<Statement> change;
    if (history)
        // The newest row of the identifier: a later change took it over on screen.
        change.emplace(db.get(), "SELECT kimlik, ID, domain, zaman, tur, eski, yeni FROM gecmis "
                                 "WHERE kimlik % ?1 = ?2 ORDER BY kimlik DESC LIMIT 1");
    for (const std::int32_t id : ids) {
        if (const auto place = reminders::sertifika_yeri(id)) {
            StatementUse s(record);
            if (s->bind(1, place->ID).step())
                index.certificates_.insert(id, {shown_form(s->column_text(0)), place->slot});
        } else if (reminders::is_change_notice(id) && change) {
            // Identifiers wrap around: if kNoticeIds were 1000, changes 7 and 1007 would both
            // answer to kChangeNoticeFirstId + 7, and the descending order picks 1007. Columns are
            // read by position, so the SELECT order must match GecmisKaydi's fields.
            StatementUse s(*change);
            if (s->bind(1, kNoticeIds).bind(2, qint64{id} - reminders::kChangeNoticeFirstId).step())
                index.changes_.insert(id, GecmisKaydi{s->column_int64(0), s->column_int(1), s->column_text(2),
                                                      s->column_int64(3), s->column_text(4),
                                                      s->column_text(5), s->column_text(6)});
        }
    }
    return index;
}

std::optional<Notice> NoticeIndex::words(std::int32_t id, const LineOf& line,
                                         const DisplayedValues& gosterim) const {
    // Slots count from 1: slot 1 takes the line at kReminderBodies itself, slot 2 the one after
    // it.
    if (const auto c = certificates_.constFind(id); c != certificates_.cend())
        return Notice{c->name + line(watch_lines::kReminderTitle),
                      line(watch_lines::kReminderBodies + c->slot - 1)};
    if (const auto c = changes_.constFind(id); c != changes_.cend())
        return change_notice(*c, line, gosterim);
    return std::nullopt;
}

} // namespace watch
