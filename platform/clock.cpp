#include "platform/clock.h"

#include <QTimeZone>
#include <algorithm>

namespace platform {

qint64 idle_sleep_ms(const Clock& clock) {
    constexpr qint64 kMinuteMs = 60'000;
    const QDateTime now = clock.now();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), now.timeZone());
    // A millisecond past midnight, so that the frame it wakes sees the new date.
    return std::clamp<qint64>(clock.real_ms_until(midnight) + 1, 1, kMinuteMs);
}

} // namespace platform
