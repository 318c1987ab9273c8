/*
 * Checks that the desktop push client answers a dependency check later, from the event loop, and
 * that destroying the client first cancels the answer.
 */
#include "desktop/desktop_push.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

TEST(DesktopPush, ReportsUnavailableOnTheEventLoopNotWithinTheCheck) {
    DesktopPush push;
    std::optional<platform::PushStatus> reported;
    push.check_dependencies([&](const platform::PushStatus& status) { reported = status; });
    EXPECT_FALSE(reported) << "start-up does not wait for the answer";
    QCoreApplication::processEvents();
    // One round of events is enough to deliver the answer.
    ASSERT_TRUE(reported);
    EXPECT_FALSE(reported->available);
    EXPECT_TRUE(reported->name.contains(u"no push service"_s));
}

TEST(DesktopPush, ACheckStillWaitingWhenTheClientGoesIsDropped) {
    auto push = std::make_unique<DesktopPush>();
    bool reported = false;
    push->check_dependencies([&](const platform::PushStatus&) { reported = true; });
    // The client goes while its answer is still queued; running the callback afterwards would
    // outlive its owner.
    push.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
}

} // namespace
