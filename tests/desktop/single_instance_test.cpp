#include "desktop/single_instance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    QTemporaryDir data;
    QTemporaryDir other_data;
};

TEST_F(SingleInstanceTest, ASecondStartAsksTheFirstToComeForward) {
    SingleInstance first(runtime.path(), data.path());
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    QSignalSpy raised(&first, &SingleInstance::raise_requested);

    SingleInstance second(runtime.path(), data.path());
    EXPECT_EQ(second.claim(), SingleInstance::Claim::HandedOver);
    EXPECT_TRUE(raised.wait(5'000));
    EXPECT_EQ(raised.count(), 1);

    SingleInstance third(runtime.path(), data.path());
    EXPECT_EQ(third.claim(), SingleInstance::Claim::HandedOver) << "the first keeps answering";
    EXPECT_TRUE(raised.wait(5'000));
}

TEST_F(SingleInstanceTest, AnotherDataFolderIsAnotherInstance) {
    SingleInstance first(runtime.path(), data.path());
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    SingleInstance elsewhere(runtime.path(), other_data.path());
    EXPECT_EQ(elsewhere.claim(), SingleInstance::Claim::First);
}

TEST_F(SingleInstanceTest, TheNextStartAfterTheFirstEndedRunsItself) {
    auto first = std::make_unique<SingleInstance>(runtime.path(), data.path());
    ASSERT_EQ(first->claim(), SingleInstance::Claim::First);
    first.reset();
    SingleInstance next(runtime.path(), data.path());
    EXPECT_EQ(next.claim(), SingleInstance::Claim::First);
    QSignalSpy raised(&next, &SingleInstance::raise_requested);
    SingleInstance later(runtime.path(), data.path());
    EXPECT_EQ(later.claim(), SingleInstance::Claim::HandedOver) << "the socket the first left was replaced";
    EXPECT_TRUE(raised.wait(5'000));
}

} // namespace
