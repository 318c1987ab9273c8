/*
 * Turns due reminders into mail text or JSON documents. RecordIndex maps reminder identifiers to
 * the facts of their records, and MessageTexts holds the lines of one language; the message
 * functions join both with the reminder. Null facts mean that no record was found for it, and its
 * stored title and text are used instead. A message has either its body or its JSON filled, as the
 * form asks.
 */
#include "channels/reminder_messages.h"

#include "channels/channel_lines.h"
#include "names/domain_forms.h"
#include "shell/refresh_lines.h"
#include "shell/watch_lines.h"
#include "storage/db_error.h"
#include "storage/statement.h"
#include "tracking/remaining_days.h"
#include "tracking/reminder_plan.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace channels {

RecordIndex RecordIndex::read(const QString& folder) {
    RecordIndex index;
    const QString path = QDir(folder).filePath(u"manager.db"_s);
    // A read-only open does not create the file and would fail, so a missing database is answered
    // with an empty index here.
    if (!QFile::exists(path))
        return index;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because SQLite usually gives a handle even when opening
    // fails, and that one must be closed too.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, &sqlite3_close);
    if (rc != SQLITE_OK)
        throw DbError(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), rc);
    // Waits up to five seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(raw, 5000);
    // Declared after db and so destroyed before it, as sqlite3_close refuses while statements are
    // open. The columns are read by position below, so their order matters.
    Statement s(raw, "SELECT hizmettur, domain, bittarih, notification1ID, notification2ID, notification3ID, "
                     "notification4ID FROM hizmetler");
    while (s.step()) {
        const QString expiry = s.column_text(2);
        const RecordFacts record{shown_form(s.column_text(1)), s.column_int(0), expiry,
                                 stored_date(expiry).value_or(QDate()), 0};
        // A record gives one entry for each slot in use, and 0 marks an unused one. Slot k pairs
        // column 3 + k with kLeadDays[k]: k = 2 reads column 5, notification3ID. If an identifier
        // occurs twice, the later entry replaces the earlier.
        for (int k = 0; k < reminders::kSlots; ++k)
            if (const int id = s.column_int(3 + k); id != 0) {
                RecordFacts slot = record;
                slot.lead_days = reminders::kLeadDays[k];
                index.by_reminder_.insert(id, std::move(slot));
            }
    }
    return index;
}

// The pointer leads into the index and is good only while the index lives.
const RecordFacts* RecordIndex::find(std::int32_t reminder_id) const {
    const auto it = by_reminder_.constFind(reminder_id);
    return it == by_reminder_.cend() ? nullptr : &*it;
}

MessageTexts::MessageTexts(int dil, const std::function<QString(int)>& line, QDate day)
    : values(dil, line), today(day) {
    // line() gives an empty string for a number that was not copied here, so a message that uses a
    // new line needs its number within one of these ranges.
    for (int n = channel_lines::kSubject; n <= channel_lines::kLate; ++n)
        lines_.insert(n, line(n));
    // And those a certificate reminder or a registry change is worded with, status words included.
    for (int n = watch_lines::kRegistrarChanged; n <= watch_lines::kReminderBodies + 3; ++n)
        lines_.insert(n, line(n));
    for (int n = refresh_lines::kActive; n <= refresh_lines::kOnHold; ++n)
        lines_.insert(n, line(n));
}

QString MessageTexts::date(QDate day) const {
    auto it = dates_.constFind(day);
    if (it == dates_.cend())
        it = dates_.insert(day, values.date(day));
    return *it;
}

namespace {

// Without a valid date the answer is 0, so the number alone does not tell such a record from one
// that expires today.
int days_left(const RecordFacts& facts, QDate today) {
    return facts.expiry_date.isValid() ? kalan_gun(today, facts.expiry_date) : 0;
}

// Text that is no date is shown as it is stored.
QString shown_expiry(const RecordFacts& facts, const MessageTexts& t) {
    return facts.expiry_date.isValid() ? t.date(facts.expiry_date) : facts.expiry;
}

// The keys, the kinds and the stored expiry do not change with the language, so a receiver can
// rely on them. Without facts the expiry, days_left and lead_time keys are left out, and the title
// serves as the name.
QJsonObject document(const DueReminder& reminder, const RecordFacts* facts, const MessageTexts& t) {
    QJsonObject o;
    if (facts) {
        o[u"name"_s] = facts->name;
        o[u"kind"_s] = facts->hizmettur == 1 ? u"domain"_s : u"hosting"_s;
        o[u"expiry"_s] = facts->expiry;
        o[u"days_left"_s] = days_left(*facts, t.today);
        o[u"lead_time"_s] = facts->lead_days;
    } else {
        o[u"name"_s] = reminder.title;
        o[u"kind"_s] = u"reminder"_s;
    }
    o[u"title"_s] = reminder.title;
    o[u"text"_s] = reminder.text;
    return o;
}

// The lines about one reminder, without the subject and footer.
QString details(const DueReminder& reminder, const RecordFacts* facts, const MessageTexts& t) {
    if (!facts)
        return reminder.title + u'\n' + reminder.text + u'\n';
    return t.line(channel_lines::kName).arg(facts->name) + u'\n' +
           t.line(channel_lines::kKind).arg(t.values.kind(facts->hizmettur)) + u'\n' +
           t.line(channel_lines::kExpiry).arg(shown_expiry(*facts, t)) + u'\n' +
           t.line(channel_lines::kDaysLeft).arg(days_left(*facts, t.today)) + u'\n' +
           t.line(channel_lines::kLeadTime).arg(facts->lead_days) + u'\n';
}

QString subject_of(const DueReminder& reminder, const RecordFacts* facts, const MessageTexts& t) {
    if (!facts)
        return reminder.title;
    // Both values go in with one call, so a "%2" inside a name is not taken for a place to fill.
    return t.line(channel_lines::kSubject).arg(facts->name, shown_expiry(*facts, t));
}

QByteArray compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

Message reminder_message(const DueReminder& reminder, const RecordFacts* facts, const MessageTexts& t,
                         MessageForm form) {
    if (form == MessageForm::Json)
        return {subject_of(reminder, facts, t), {}, compact(document(reminder, facts, t))};
    return {subject_of(reminder, facts, t),
            details(reminder, facts, t) + u'\n' + t.line(channel_lines::kFooter) + u'\n',
            {}};
}

Message digest_message(const std::vector<DigestItem>& items, const MessageTexts& t, MessageForm form) {
    const QString subject = t.line(channel_lines::kDigestSubject).arg(items.size());
    if (form == MessageForm::Json) {
        QJsonArray all;
        // Each element has the same shape as the document of a single reminder, so a receiver can
        // read both alike.
        for (const DigestItem& item : items)
            all.append(document(item.reminder, item.facts, t));
        return {subject, {}, compact(QJsonObject{{u"reminders"_s, all}})};
    }
    QString body = t.line(channel_lines::kDigestIntro) + u"\n\n"_s;
    // An item is its subject line, its detail lines and an empty line that parts it from the next.
    for (const DigestItem& item : items)
        body +=
            subject_of(item.reminder, item.facts, t) + u'\n' + details(item.reminder, item.facts, t) + u'\n';
    body += t.line(channel_lines::kFooter) + u'\n';
    return {subject, body, {}};
}

Message test_message(const MessageTexts& t, MessageForm form) {
    const QString text = t.line(channel_lines::kTestBody);
    // The "test" key sets this document apart, as those of reminders and digests have none.
    if (form == MessageForm::Json)
        return {t.line(channel_lines::kTestSubject),
                {},
                compact(QJsonObject{{u"test"_s, true}, {u"text"_s, text}})};
    return {t.line(channel_lines::kTestSubject), text + u'\n', {}};
}

} // namespace channels
