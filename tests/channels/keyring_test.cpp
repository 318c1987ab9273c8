#include "../notifications/private_bus.h"
#include "channel_folder.h"
#include "desktop/keyring_secrets.h"
#include "vade_process.h"

#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace channels;

namespace {

const QDateTime kMorning = QDateTime::currentDateTime().addSecs(-600);

// A desktop's keyring of the test's own: gnome-keyring's Secret Service on a private session bus,
// its login keyring made and unlocked with a password of the test, in a home folder of the test.
// The process's session bus becomes that bus, and Qt ends a process whose session bus goes away: so
// one test of the fixture runs in a process (as ctest runs each test).
class Keyring : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s);
        if (daemon.isEmpty())
            GTEST_SKIP() << "gnome-keyring is not installed (scripts/install-deps installs it)";
        if (!bus.skip_reason.isEmpty())
            GTEST_SKIP() << bus.skip_reason.toStdString();
        ASSERT_TRUE(bus.error.isEmpty()) << bus.error.toStdString();
        QProcessEnvironment environment;
        environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address);
        keyring.setProcessEnvironment(environment);
        keyring.start(daemon, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        ASSERT_TRUE(keyring.waitForStarted());
        keyring.write("keyring-test-password");
        keyring.waitForBytesWritten(); // no event loop turns here to write it later
        keyring.closeWriteChannel();
        QDBusConnection connection = bus.connect();
        for (int k = 0; k < 100 && !connection.interface()->isServiceRegistered(u"org.freedesktop.secrets"_s);
             ++k)
            QThread::msleep(50);
        ASSERT_TRUE(connection.interface()->isServiceRegistered(u"org.freedesktop.secrets"_s))
            << "state " << keyring.state() << " exit " << keyring.exitCode() << ": "
            << keyring.readAllStandardError().toStdString() << keyring.readAllStandardOutput().toStdString();
        // This process's session bus is the private one from its first use on.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    }
    void TearDown() override {
        keyring.kill();
        keyring.waitForFinished();
    }
    PrivateBus bus;
    QTemporaryDir home;
    QProcess keyring;
    ChannelFolder folder;
};

TEST_F(Keyring, KeepsTheSecretsAndTheTimerRunLogsInWithThemAndLetsThemGo) {
    KeyringSecrets secrets(folder.path());
    QString error;
    EXPECT_EQ(secrets.read(kMailPassword, error), QString()) << "nothing kept yet: " << error.toStdString();
    SecretVault vault(&secrets, folder.path());
    ASSERT_EQ(vault.write(kMailPassword, kTestPassword, error), SecretVault::Kept::Keyring)
        << error.toStdString();
    EXPECT_EQ(secrets.read(kMailPassword, error), kTestPassword);
    EXPECT_EQ(vault.read(kMailPassword, error), kTestPassword);
    // Another data folder has its own secrets.
    QTemporaryDir other;
    EXPECT_EQ(KeyringSecrets(other.path()).read(kMailPassword, error), QString());

    TestCertificate certificate;
    MailReceiver mail(certificate, u"ok"_s);
    ASSERT_NE(mail.port, 0) << mail.error.toStdString();
    folder.add_reminder(1, kMorning, u"a.com: expiry reminder"_s, u"3 days left"_s);
    ASSERT_TRUE(write_channel_settings(folder.path(), ChannelFolder::mail_to(mail, certificate), error));
    QProcess vade;
    QProcessEnvironment environment = vade_environment({"DISPLAY", "WAYLAND_DISPLAY", "VADE_DATA_DIR"});
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address);
    vade.setProcessEnvironment(environment);
    vade.start(vade_binary(),
               {u"--deliver-due"_s, u"--data-dir"_s, folder.path(), u"--server"_s, u"http://127.0.0.1:1"_s});
    ASSERT_TRUE(vade.waitForFinished(60'000));
    const QString logs = QString::fromUtf8(vade.readAllStandardError());
    const QStringList received = mail.received();
    ASSERT_EQ(received.size(), 1) << logs.toStdString();
    EXPECT_TRUE(received[0].contains(u"X-Login: "_s + kTestUser));
    EXPECT_FALSE(logs.contains(kTestPassword));
    // Nothing of the data folder holds it: there is no fallback file at all.
    EXPECT_FALSE(QFile::exists(folder.path() + u"/channel-secrets"_s));
    for (QDirIterator it(folder.path(), QDir::Files); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(kTestPassword.toUtf8())) << file.fileName().toStdString();
    }
    // An empty secret takes it out of the keyring.
    ASSERT_TRUE(secrets.write(kHookToken, u"tok-1"_s, error)) << error.toStdString();
    ASSERT_TRUE(secrets.write(kHookToken, QString(), error)) << error.toStdString();
    EXPECT_EQ(secrets.read(kHookToken, error), QString());
}

TEST(NoKeyring, WithoutASessionBusTheFileIsUsedAndSaysSo) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    ChannelFolder folder;
    KeyringSecrets secrets(folder.path());
    SecretVault vault(&secrets, folder.path());
    QString error;
    EXPECT_EQ(vault.write(kMailPassword, kTestPassword, error), SecretVault::Kept::File);
    EXPECT_EQ(vault.read(kMailPassword, error), kTestPassword);
}

} // namespace
