#include "desktop/reminder_time.h"

using namespace Qt::StringLiterals;

namespace reminder_time {

namespace {
const QString kKeyFormat = u"yyyy-MM-dd'T'HH:mm:ss"_s;
}

QString wall_key(const QDateTime& moment) {
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    if (day.year() < 1000 || day.year() > 9999) // a fifth digit or a missing one would break the text order
        return {};
    // Written by hand: a store of a million reminders is keyed at once, and the locale's formatter
    // is many times slower.
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", day.year(), day.month(), day.day(), time.hour(),
                             time.minute(), time.second());
}

QDateTime first_moment(const QString& key) {
    const QDateTime wall = QDateTime::fromString(key, kKeyFormat);
    if (wall.isValid())
        return wall;
    // A time in a spring-forward gap has no moment of its own; the first valid minute after it is when
    // the clock passes it. A gap is at most a day (a date-line move), so the walk is bounded.
    const QDate date = QDate::fromString(key.left(10), u"yyyy-MM-dd"_s);
    const QTime time = QTime::fromString(key.mid(11), u"HH:mm:ss"_s);
    if (!date.isValid() || !time.isValid())
        return {};
    const QDateTime naive(date, time, Qt::UTC);
    for (int minutes = 1; minutes <= 24 * 60; ++minutes) {
        const QDateTime later = naive.addSecs(60 * minutes);
        const QDateTime candidate(later.date(), later.time());
        if (candidate.isValid())
            return candidate;
    }
    return {};
}

} // namespace reminder_time
