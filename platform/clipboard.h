#pragma once

#include <QString>

namespace platform {

// The system's clipboard: the text a user pastes elsewhere next.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void copy(const QString& text) = 0;
};

} // namespace platform
