#pragma once

#include <QString>

namespace platform {

// What the device provides about the app itself.
class AppServices {
public:
    virtual ~AppServices() = default;
    virtual QString data_folder() const = 0;     // private, writable
    virtual QString assets_folder() const = 0;   // packaged, read-only
    virtual QString version() const = 0;         // at least three characters, e.g. "100"
    virtual QString system_language() const = 0; // ISO 639 code, e.g. "tr"
    virtual void keep_screen_on() = 0;
    virtual void quit() = 0;
};

} // namespace platform
