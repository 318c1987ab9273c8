#pragma once

#include <QDateTime>

namespace platform {

// The device's local date and time, and a monotonic counter for pauses.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 monotonic_ms() const = 0;
};

} // namespace platform
