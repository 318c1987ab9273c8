/*
 * Tests how program starts that share a runtime folder and a data folder settle which of them
 * runs. Each SingleInstance here stands for one start: claim() tells whether it is the first, has
 * handed over to a running one, or got no answer. A handover reaches the first as raise_requested,
 * which a signal spy waits for. The later tests cover where the socket is put when the runtime
 * folder's path is too long, and what happens when the short folder is refused.
 */
#include "desktop/single_instance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    // Each test gets fresh folders, so its claims cannot meet those of another test.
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
    // wait() runs the event loop for up to five seconds and counts just a signal that comes after
    // it starts, so the signal must not already have been emitted during claim().
    EXPECT_TRUE(raised.wait(5'000));
    EXPECT_EQ(raised.count(), 1);

    SingleInstance third(runtime.path(), data.path());
    EXPECT_EQ(third.claim(), SingleInstance::Claim::HandedOver) << "the first keeps answering";
    EXPECT_TRUE(raised.wait(5'000));
}

TEST_F(SingleInstanceTest, AnotherDataFolderIsAnotherInstance) {
    SingleInstance first(runtime.path(), data.path());
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    // The runtime folder is the same as above, so the data folder alone has to tell the two apart.
    SingleInstance elsewhere(runtime.path(), other_data.path());
    EXPECT_EQ(elsewhere.claim(), SingleInstance::Claim::First);
}

TEST_F(SingleInstanceTest, TheNextStartAfterTheFirstEndedRunsItself) {
    auto first = std::make_unique<SingleInstance>(runtime.path(), data.path());
    ASSERT_EQ(first->claim(), SingleInstance::Claim::First);
    first.reset();
    SingleInstance next(runtime.path(), data.path());
    EXPECT_EQ(next.claim(), SingleInstance::Claim::First);
    // A First claim does not prove that the socket works, since a start whose folder is refused
    // gets First too. A later start that reaches this one does prove it.
    QSignalSpy raised(&next, &SingleInstance::raise_requested);
    SingleInstance later(runtime.path(), data.path());
    EXPECT_EQ(later.claim(), SingleInstance::Claim::HandedOver) << "the socket the first left was replaced";
    EXPECT_TRUE(raised.wait(5'000));
}

// A data folder deep enough that its path leaves no room for a socket's name (108 bytes in all).
class LongFolderTest : public SingleInstanceTest {
protected:
    void SetUp() override {
        // The 120 letters alone exceed the 108 bytes, however short the temporary folder's own
        // path is.
        deep = runtime.path() + u"/"_s + QString(120, u'd');
        ASSERT_TRUE(QDir().mkpath(deep));
    }
    // With the base /tmp/x and user id 1000 this is /tmp/x/vade-1000.
    QString own() const { return short_base.path() + u"/vade-"_s + QString::number(::getuid()); }
    QString deep;
    QTemporaryDir short_base;
};

TEST_F(LongFolderTest, TheSocketMovesToAShortFolderOfTheUsersOwn) {
    SingleInstance first(deep, data.path(), short_base.path());
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    QSignalSpy raised(&first, &SingleInstance::raise_requested);
    SingleInstance second(deep, data.path(), short_base.path());
    EXPECT_EQ(second.claim(), SingleInstance::Claim::HandedOver);
    EXPECT_TRUE(raised.wait(5'000));

    struct stat st {};
    // lstat does not follow links, so a link to a folder would fail the directory check.
    ASSERT_EQ(::lstat(QFile::encodeName(own()).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Sockets are listed under QDir::System; without that filter this would find none, and the
    // next check would pass whatever the long folder held.
    EXPECT_EQ(QDir(own()).entryList({u"*.socket"_s}, QDir::System).size(), 1);
    EXPECT_TRUE(QDir(deep).entryList({u"*.socket"_s}, QDir::System).isEmpty());
}

// Whoever else could make the short folder first must not get the socket: it is refused, and the
// window runs alone while its lock (in the long folder) still holds.
TEST_F(LongFolderTest, AShortFolderOthersCouldReachIsRefused) {
    const QByteArray path = QFile::encodeName(own());
    // Each case puts something unacceptable at the short folder's path. The first calls chmod
    // after mkdir because the process's umask may take bits away from mkdir's mode.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"open to others",
         [&] {
             ::mkdir(path.constData(), 0777);
             ::chmod(path.constData(), 0777);
         }},
        {"a link to a folder of someone's choosing",
         [&] { ::symlink(QFile::encodeName(runtime.path()).constData(), path.constData()); }},
        {"a file, not a folder", [&] { QFile(own()).open(QIODevice::WriteOnly); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: this removes a file or the link itself. A link left in place would
        // lead removeRecursively() into the runtime folder and empty it.
        QFile::remove(own());
        QDir(own()).removeRecursively();
        c.make();
        EXPECT_TRUE(socket_folder(deep, u"vade-0123456789abcdef.socket"_s, short_base.path()).isEmpty());

        auto first = std::make_unique<SingleInstance>(deep, data.path(), short_base.path());
        EXPECT_EQ(first->claim(), SingleInstance::Claim::First);
        SingleInstance second(deep, data.path(), short_base.path());
        EXPECT_EQ(second.claim(), SingleInstance::Claim::NoAnswer) << "the lock still holds";
        // In the link case, a socket made through the link would turn up here.
        EXPECT_TRUE(QDir(runtime.path()).entryList({u"*.socket"_s}, QDir::System).isEmpty());
    }
}

TEST_F(SingleInstanceTest, AShortPathKeepsItsFolder) {
    // The path fits, so the fallback base must not be needed, even one that names no real folder.
    EXPECT_EQ(socket_folder(runtime.path(), u"vade-0123456789abcdef.socket"_s, u"/nonexistent"_s),
              runtime.path());
}

} // namespace
