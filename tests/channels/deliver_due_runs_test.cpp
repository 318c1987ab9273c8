/*
 * Runs the vade program itself in child processes, as a timer would, and checks what comes out of
 * it: messages at the local receivers, exit codes, logs and files. SetUp prepares everything
 * before a child starts: one reminder that is due and one that is not, both channels switched on,
 * and the secrets in their file. start_vade launches a child and returns at once, and finish waits
 * for it and returns its output. Starting several children before finishing the first is what
 * makes them overlap.
 */
#include "channel_folder.h"
#include "channels/channel_settings.h"
#include "channels/delivery_pass.h"
#include "vade_process.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace channels;

namespace {

const QString kToken = u"tok-5521-never-in-logs"_s;

// `vade` as a timer runs it: no display, no session bus (so no keyring: the file is what is used), and
// a server address where nothing answers, so that the due refresh ends at once.
std::unique_ptr<QProcess> start_vade(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(
        vade_environment({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VADE_DATA_DIR",
                          "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}));
    process->start(vade_binary(), arguments + QStringList{u"--server"_s, u"http://127.0.0.1:1"_s});
    return process;
}

QString finish(QProcess& process) {
    // A child that hangs is killed after 120 s so that the test can go on. The second wait lets
    // the killed process really end before its output is read; after a normal end it returns at
    // once.
    if (!process.waitForFinished(120'000))
        process.kill();
    process.waitForFinished();
    // The two streams are joined one after the other, so the text is not in order of time.
    return QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
}

class DeliverDueRuns : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificate.error.isEmpty()) << certificate.error.toStdString();
        ASSERT_NE(mail.port, 0) << mail.error.toStdString();
        ASSERT_NE(hook.port, 0) << hook.error.toStdString();
        // The child reads the real clock: a reminder an hour ago is due.
        const QDateTime now = QDateTime::currentDateTime();
        // 1007 ties this record to the reminder added next, and the expiry three days from now
        // fits the 3-day slot that add_record fills.
        folder.add_record(7, 1, u"example.com"_s, now.date().addDays(3).toString(Qt::ISODate), 1007);
        folder.add_reminder(1007, now.addSecs(-3600), u"example.com: expiry reminder"_s, u"3 days left"_s);
        // Due only tomorrow, so the single message that the tests expect at each receiver also
        // shows that this one was held back.
        folder.add_reminder(1008, now.addDays(1), u"later.com: expiry reminder"_s, u"7 days left"_s);
        ChannelSettings settings = ChannelFolder::mail_to(mail, certificate);
        settings.hook = ChannelFolder::hook_to(hook, certificate).hook;
        QString error;
        ASSERT_TRUE(write_channel_settings(folder.path(), settings, error)) << error.toStdString();
        SecretVault vault(nullptr, folder.path());
        // Where the secret went is checked as well: the child has no session bus and could not
        // find one that had gone to a keyring.
        ASSERT_EQ(vault.write(kMailPassword, kTestPassword, error), SecretVault::Kept::File);
        ASSERT_EQ(vault.write(kHookToken, kToken, error), SecretVault::Kept::File);
    }
    // Declared first because both receivers are built from it.
    TestCertificate certificate;
    MailReceiver mail{certificate, u"ok"_s};
    HookReceiver hook{certificate};
    ChannelFolder folder;
};

TEST_F(DeliverDueRuns, FourRunsAtOnceSendEachReminderOncePerChannel) {
    std::vector<std::unique_ptr<QProcess>> runs;
    // All four are started before the first is waited for; finishing each in turn would never let
    // them meet.
    for (int k = 0; k < 4; ++k)
        runs.push_back(start_vade({u"--deliver-due"_s, u"--data-dir"_s, folder.path()}));
    QString logs;
    for (auto& run : runs) {
        logs += finish(*run);
        EXPECT_EQ(run->exitCode(), 0) << logs.toStdString();
    }
    EXPECT_EQ(mail.received().size(), 1) << logs.toStdString();
    EXPECT_EQ(hook.received().size(), 1) << logs.toStdString();
    // One line for each of the two channels, over the logs of all four runs together: a reminder
    // sent twice would show here as well.
    EXPECT_EQ(logs.count(u"Reminder 1007 ("_s), 2) << logs.toStdString();
    // A run after the others have ended must know from the folder alone that the reminder was
    // sent.
    logs += finish(*start_vade({u"--deliver-due"_s, u"--data-dir"_s, folder.path()}));
    EXPECT_EQ(mail.received().size(), 1);
}

TEST_F(DeliverDueRuns, TheSecretsAreInNoFileButTheirOwn) {
    // The delivery comes first, so that whatever a real sending leaves in the folder is there to
    // be searched.
    QString logs = finish(*start_vade({u"--deliver-due"_s, u"--data-dir"_s, folder.path()}));
    ASSERT_EQ(mail.received().size(), 1) << logs.toStdString();
    // Both are written inside the data folder, so the walk below searches them along with the
    // rest.
    const QString csv = folder.path() + u"/records.csv"_s, backup = folder.path() + u"/backup.db"_s;
    logs += finish(*start_vade({u"--export-csv"_s, csv, u"--data-dir"_s, folder.path()}));
    logs += finish(*start_vade({u"--backup"_s, backup, u"--data-dir"_s, folder.path()}));
    ASSERT_TRUE(QFile::exists(csv) && QFile::exists(backup)) << logs.toStdString();
    for (const QString& secret : {kTestPassword, kToken})
        EXPECT_FALSE(logs.contains(secret));
    // The percent-encoded forms are looked for too, since a secret with special characters would
    // look different once put into an address.
    const QByteArray secrets[] = {kTestPassword.toUtf8(), kToken.toUtf8(),
                                  kTestPassword.toUtf8().toPercentEncoding(),
                                  kToken.toUtf8().toPercentEncoding()};
    int scanned = 0;
    // Hidden files and subfolders are included, so a file left in a less obvious place is searched
    // as well.
    for (QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(u"/channel-secrets"_s)) {
            EXPECT_EQ(QFile::permissions(path) & 0x0077, 0) << "readable by its owner only";
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(bytes.contains(secret)) << path.toStdString();
        ++scanned;
    }
    // With no files found the loop would check nothing and the test would pass, so a minimum is
    // asked for.
    EXPECT_GE(scanned, 4) << "manager.db, reminders.db, channels.conf, the CSV and the backup";
}

} // namespace
