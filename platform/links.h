#pragma once

#include <QString>

namespace platform {

// Hands an address to the system: the dialler for "tel:", the mail program for "mailto:", the browser
// for a web address. Returns at once: false when the system has no program for it (logged), so that the
// app can show the address instead.
class Links {
public:
    virtual ~Links() = default;
    virtual bool open(const QString& address) = 0;
    // Puts a text on the system's clipboard, for an address the user takes elsewhere.
    virtual void copy(const QString& text) = 0;
};

} // namespace platform
