#pragma once

#include <QString>

namespace platform {

// The diagnostic log: plain lines, information or error.
class Log {
public:
    virtual ~Log() = default;
    virtual void info(const QString& line) = 0;
    virtual void error(const QString& line) = 0;
};

} // namespace platform
