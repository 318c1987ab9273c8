#pragma once

#include <QDateTime>
#include <QString>

// A reminder is due when the local wall clock reaches its local date and time, in whatever time zone
// the machine is in then: "10:00" stays 10:00 across daylight-saving changes and journeys. A time that
// a spring-forward skips is due as soon as the clock has jumped past it; a time that an autumn
// fall-back repeats is due at its first occurrence (and, being shown once, never again).
namespace reminder_time {

// The wall-clock key of a moment: its local date and time, "yyyy-MM-ddTHH:mm:ss". Keys of the same
// width compare as text in time order; the empty text for a moment that cannot be keyed.
QString wall_key(const QDateTime& moment);

// The first moment at which the local wall clock shows `key` or later, for a timer; an invalid
// QDateTime when the key cannot be read.
QDateTime first_moment(const QString& key);

} // namespace reminder_time
