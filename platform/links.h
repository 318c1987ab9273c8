#pragma once

#include <QString>

namespace platform {

// Hands an address to the system: the dialler for "tel:", the mail program for "mailto:", the browser
// for a web address. Returns at once; an address nothing can open has no effect but a log line.
class Links {
public:
    virtual ~Links() = default;
    virtual void open(const QString& address) = 0;
};

} // namespace platform
