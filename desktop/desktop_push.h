#pragma once

#include "platform/push_messaging.h"

#include <QObject>

// The desktop has no push service: every check reports it unavailable, a moment later on the event
// loop, as a real client's answer would come.
class DesktopPush : public platform::PushMessaging {
public:
    static constexpr auto kStatus = "Unavailable (this desktop has no push service)";

    void check_dependencies(Checked checked) override;
    void start(TokenHandler, MessageHandler) override {}

private:
    QObject lifetime_; // a check still waiting when this goes is dropped
};
