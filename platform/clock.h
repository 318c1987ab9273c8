#pragma once

#include <QDateTime>

namespace platform {

// The device's local date and time, and a monotonic counter for pauses.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 monotonic_ms() const = 0;
    // The real milliseconds until now() shows `when`: the same span, unless the clock runs fast.
    virtual qint64 real_ms_until(const QDateTime& when) const { return now().msecsTo(when); }
};

// How long an idle app may sleep: until the clock's next midnight, when the days left change, but
// a minute at most, so that a clock set anew or a wake from suspend is followed within a minute.
qint64 idle_sleep_ms(const Clock& clock);

} // namespace platform
