#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The real program, started as a user would, each run in its own process; the runtime folder is the
// test's own, so that no window of the machine's user takes part.
class InstanceProcesses : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> launch(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (with_runtime_folder)
            environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        else
            environment.remove(u"XDG_RUNTIME_DIR"_s);
        environment.insert(u"VADE_SERVER_URL"_s, u"http://127.0.0.1:1"_s);
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(VADE_BINARY), QStringList{u"--data-dir"_s, data.path()} + arguments);
        EXPECT_TRUE(process->waitForStarted(10'000));
        return process;
    }
    // The guard's folder: the runtime folder the session gives, else the data folder.
    QString guard_folder() const { return with_runtime_folder ? runtime.path() : data.path(); }
    // A window runs once its socket is there to answer.
    bool listening() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30'000) {
            if (!QDir(guard_folder()).entryList({u"vade-*.socket"_s}, QDir::System).isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    static int finish(QProcess& process) {
        EXPECT_TRUE(process.waitForFinished(30'000)) << process.program().toStdString();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    void TearDown() override {
        for (auto* p : {window.get(), next_window.get()})
            if (p && p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10'000);
            }
    }

    QTemporaryDir runtime;
    QTemporaryDir data;
    bool with_runtime_folder = true;
    std::unique_ptr<QProcess> window;
    std::unique_ptr<QProcess> next_window;
};

TEST_F(InstanceProcesses, ASecondStartBringsTheWindowForwardAndEnds) {
    window = launch({});
    ASSERT_TRUE(listening());

    auto second = launch({});
    EXPECT_EQ(finish(*second), 0);
    EXPECT_EQ(window->state(), QProcess::Running);

    // Runs without a window of their own are never turned away.
    const QString shot = data.filePath(u"shot.png"_s);
    auto screenshot = launch({u"--screenshot"_s, shot});
    EXPECT_EQ(finish(*screenshot), 0);
    EXPECT_TRUE(QFile::exists(shot));
    auto due = launch({u"--deliver-due"_s});
    EXPECT_EQ(finish(*due), 0);

    QElapsedTimer waited;
    waited.start();
    QByteArray said;
    while (!said.contains("comes to the front") && waited.elapsed() < 10'000) {
        window->waitForReadyRead(200);
        said += window->readAllStandardError();
    }
    EXPECT_TRUE(said.contains("comes to the front")) << said.toStdString();
}

TEST_F(InstanceProcesses, AWindowThatWasKilledLeavesNothingInTheWay) {
    window = launch({});
    ASSERT_TRUE(listening());
    window->kill(); // no clean-up: the lock and the socket stay behind
    window->waitForFinished(10'000);

    next_window = launch({});
    QThread::msleep(1'000);
    ASSERT_EQ(next_window->state(), QProcess::Running) << next_window->readAllStandardError().toStdString();
    auto third = launch({});
    EXPECT_EQ(finish(*third), 0) << "the new window answers";
    EXPECT_EQ(next_window->state(), QProcess::Running);
}

// Without a runtime folder the guard's lock and socket are in the data folder, which only the user
// owns: in a shared folder such as /tmp another user could take their names first.
TEST_F(InstanceProcesses, WithoutARuntimeFolderTheGuardLivesInTheDataFolder) {
    with_runtime_folder = false;
    window = launch({});
    ASSERT_TRUE(listening());
    EXPECT_FALSE(QDir(data.path()).entryList({u"vade-*.lock"_s}, QDir::Files | QDir::Hidden).isEmpty());
    auto second = launch({});
    EXPECT_EQ(finish(*second), 0) << "handed over through the data folder";
    EXPECT_EQ(window->state(), QProcess::Running);
}

} // namespace
