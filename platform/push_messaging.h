#pragma once

#include <QString>
#include <functional>

namespace platform {

// What the check of the push service's dependencies found. `name` says which status it is, for the log.
struct PushStatus {
    bool available = false;
    QString name;
};

struct PushMessage {
    QString from; // the sender, as the service names it
};

// The device's push-messaging client.
class PushMessaging {
public:
    using Checked = std::function<void(const PushStatus&)>;
    using TokenHandler = std::function<void(const QString& sender, const QString& token)>;
    using MessageHandler = std::function<void(const QString& sender, const PushMessage& message)>;

    virtual ~PushMessaging() = default;
    // Checks, and where it can repairs, what the client depends on, and returns at once. `checked` runs
    // once with the outcome, possibly on another thread.
    virtual void check_dependencies(Checked checked) = 0;
    // Initialises the client and hands it the two handlers, in place of any handed over before; only
    // after a check that reported the dependencies available.
    virtual void start(TokenHandler on_token, MessageHandler on_message) = 0;
};

} // namespace platform
