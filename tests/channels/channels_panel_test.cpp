/*
 * Drives the window's channel panels frame by frame, with a real delivery worker behind them and
 * local mail and hook receivers to send to. A test prepares the data folder, starts the app, fills
 * fields and presses buttons, then lets frames pass until the worker is idle. After that it
 * compares the texts on screen, the files in the folder and what the receivers got. Long delays
 * are made by advancing the app's clock, not by waiting. The last fixture also starts vade
 * processes on the same folder, to check that they and the window together send each reminder
 * once.
 */
#include "app_driver.h"
#include "channel_folder.h"
#include "channels/channel_lines.h"
#include "channels/delivery_worker.h"
#include "channels/late_notice.h"
#include "test_record.h"
#include "vade_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextDocument>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace channels;

namespace {

// A file that cannot be opened reads as empty. A check that some text is absent therefore proves
// something only next to one that finds a text in the same file.
QString file_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The window with its sender, and no keyring: the secrets go to the file as on CI.
class ChannelsWindow : public ::testing::Test {
protected:
    explicit ChannelsWindow(QDateTime now = AppDriver::default_now()) : app(now) {}
    void SetUp() override {
        ASSERT_TRUE(certificate.error.isEmpty()) << certificate.error.toStdString();
        app.seed_language(1);
        // Handed over before a test calls start(), because the first frame already asks for a
        // delivery pass.
        app.context().channel_worker = &worker;
    }
    void open() {
        app.press(u"menu_settings_buton");
        app.frames(1);
    }
    // Frames until the worker has nothing in hand and its answers are taken (bounded: 20 s).
    void settle() {
        // Two rounds run even if the worker is idle: the window asks for a pass in a frame, so
        // before that frame busy() can be false although work is about to come.
        for (int k = 0; k < 1000 && (k < 2 || worker.busy()); ++k) {
            app.frames(1);
            QThread::msleep(20);
        }
        app.frames(2);
    }
    // Both channels on, the mail one with its password in the secrets file.
    void use_both(const MailReceiver& mail, const HookReceiver& hook) {
        // Each builder returns settings with its own channel filled in, so the hook part is copied
        // over into the mail settings.
        ChannelSettings s = ChannelFolder::mail_to(mail, certificate);
        s.hook = ChannelFolder::hook_to(hook, certificate).hook;
        QString error;
        // A failed ASSERT leaves only this function, not the test that called it. That is why the
        // callers wrap use_both in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(write_channel_settings(app.data_folder(), s, error));
        SecretVault(nullptr, app.data_folder()).write(kMailPassword, kTestPassword, error);
    }
    // A record whose 3-day reminder is due this morning, waiting in the store.
    void seed_due_reminder() {
        // The expiry on 17 March less three days gives the 14th, the day of the reminder put in
        // the store below. The number 501 ties the two together.
        hizmetTablosu r = test_record(1, u"due.com"_s, u"2025-03-17"_s);
        r.notification1ID = 501;
        r.notification1Var = 1;
        app.seed(r);
        ReminderStore(app.data_folder())
            .put({501, u"2025-03-14T10:00:00"_s, u"due.com: expiry reminder"_s, u"3 days"_s, u"channel_id"_s,
                  false});
    }
    void type(QStringView field, const QString& text) { app.element(field).set_text(text); }
    void mail_fields(int port) {
        app.element(u"channels_mail").set_on(true);
        type(u"channels_mail_server", u"localhost"_s);
        type(u"channels_mail_port", QString::number(port));
        app.element(u"channels_mail_security").select(0);
        type(u"channels_mail_user", kTestUser);
        type(u"channels_mail_password", kTestPassword);
        type(u"channels_mail_from", u"vade@example.test"_s);
        type(u"channels_mail_to", u"owner@example.test"_s);
    }
    // What the panel does not show: the test's own authority and short waits.
    void trust_test_certificate() {
        // These values have no field in the panel, so they go into the file before the app starts,
        // and the test then types the rest.
        ChannelSettings s;
        s.mail.ca_file = s.hook.ca_file = certificate.cert;
        s.mail.timeout_s = s.hook.timeout_s = 3;
        QString error;
        ASSERT_TRUE(write_channel_settings(app.data_folder(), s, error));
    }
    QString line(int n) { return app.context().localizations.language(1, n); }

    // The order of these members matters: the worker takes its folder from the app, so the app
    // must be built first. Members are destroyed in reverse, so the worker ends while the app
    // still exists.
    TestCertificate certificate;
    AppDriver app;
    DeliveryWorker worker{app.data_folder(), nullptr};
};

TEST_F(ChannelsWindow, SavingKeepsTheSettingsInTheFileAndTheSecretsApartAndSaysWhere) {
    app.start();
    open();
    // Saving sends nothing, so no receiver has to listen on this port.
    mail_fields(2525);
    app.element(u"channels_hook").set_on(true);
    type(u"channels_hook_url", u"https://push.example.test/topic"_s);
    type(u"channels_hook_token_header", u"Authorization"_s);
    type(u"channels_hook_token", u"Bearer tok-31-unique"_s);
    app.press(u"channels_save");
    settle();
    const QString conf = file_text(app.data_folder() + u"/channels.conf"_s);
    EXPECT_TRUE(conf.contains(u"mail.server = localhost\n"_s)) << conf.toStdString();
    EXPECT_TRUE(conf.contains(u"mail.port = 2525\n"_s));
    EXPECT_TRUE(conf.contains(u"hook.url = https://push.example.test/topic\n"_s));
    EXPECT_FALSE(conf.contains(kTestPassword));
    EXPECT_FALSE(conf.contains(u"tok-31-unique"_s));
    const QString secrets = file_text(app.data_folder() + u"/channel-secrets"_s);
    // Only the names are looked for in this file. Together with the checks on channels.conf above,
    // they show that each secret was moved to its own file and not just dropped.
    EXPECT_TRUE(secrets.contains(u"mail.password = "_s)) << secrets.toStdString();
    EXPECT_TRUE(secrets.contains(u"hook.token = "_s));
    EXPECT_EQ(QFile::permissions(app.data_folder() + u"/channel-secrets"_s) & 0x0077, 0);
    EXPECT_TRUE(app.text(u"channels_mail_password").isEmpty()) << "never left on screen";
    EXPECT_TRUE(app.text(u"channels_hook_token").isEmpty());
    // The worker was given no keyring, so the status has a second line saying that the secrets are
    // in a file.
    EXPECT_EQ(app.text(u"channels_status"),
              line(channel_lines::kSaved) + u'\n' + line(channel_lines::kSecretsInFile));
    EXPECT_FALSE((app.log.infos + app.log.errors).join(u'\n').contains(kTestPassword));
    // Opened again, the panel shows what was saved and no secret.
    app.press_back();
    app.frames(2);
    open();
    EXPECT_EQ(app.text(u"channels_mail_port"), u"2525"_s);
    EXPECT_TRUE(app.element(u"channels_hook").on());
    EXPECT_TRUE(app.text(u"channels_mail_password").isEmpty());
}

TEST_F(ChannelsWindow, AChannelThatCannotBeUsedIsNotSavedAndTheStatusSaysWhy) {
    app.start();
    open();
    // Both cases type the same fields, with an http hook address and no mail recipient, and differ
    // only in which channel is on. The status must name the fault of that channel and ignore the
    // other's.
    const std::pair<const char*, int> cases[] = {{"http hook", channel_lines::kHookAddressWrong},
                                                 {"no recipient", channel_lines::kMailIncomplete}};
    for (const auto& [what, expected] : cases) {
        // Made a string_view because == on two const char* would compare addresses, not letters.
        app.element(u"channels_hook").set_on(std::string_view(what) == "http hook");
        type(u"channels_hook_url", u"http://push.example.test/"_s);
        app.element(u"channels_mail").set_on(std::string_view(what) == "no recipient");
        type(u"channels_mail_server", u"smtp.example.test"_s);
        type(u"channels_mail_from", u"a@example.test"_s);
        type(u"channels_mail_to", {});
        app.press(u"channels_save");
        // A single frame, without settle(): the refusal must show without waiting for the worker.
        app.frames(1);
        EXPECT_EQ(app.text(u"channels_status"), line(expected)) << what;
        // Nothing else in this test writes channels.conf, so its presence would mean that a
        // refused save had written it.
        EXPECT_FALSE(QFile::exists(app.data_folder() + u"/channels.conf"_s)) << what;
    }
}

TEST_F(ChannelsWindow, SendATestReachesTheServerAndSaysSo) {
    MailReceiver server(certificate, u"ok"_s);
    ASSERT_NE(server.port, 0) << server.error.toStdString();
    // Must come before the app starts: without the test's own authority the server's certificate
    // would not be accepted.
    trust_test_certificate();
    app.start();
    open();
    mail_fields(server.port);
    app.press(u"channels_mail_test");
    settle();
    EXPECT_TRUE(app.text(u"channels_status").startsWith(line(channel_lines::kTestSent)))
        << app.text(u"channels_status").toStdString();
    const QStringList received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].contains(u"Subject: Vade test message\r\n"_s)) << received[0].toStdString();
    // A server that refuses: the reason is shown.
    MailReceiver refusing(certificate, u"refuse"_s);
    type(u"channels_mail_port", QString::number(refusing.port));
    app.press(u"channels_mail_test");
    settle();
    // Putting an empty string in for the reason and trimming the space it leaves gives the fixed
    // words of the line. The reason itself is checked by the 550 below.
    EXPECT_TRUE(
        app.text(u"channels_status").startsWith(line(channel_lines::kTestFailed).arg(QString()).trimmed()))
        << app.text(u"channels_status").toStdString();
    EXPECT_TRUE(app.text(u"channels_status").contains(u"550"_s));
}

TEST_F(ChannelsWindow, AReminderNotSentForADayIsNamedOnTheMainPanel) {
    MailReceiver refusing(certificate, u"refuse"_s);
    ASSERT_NE(refusing.port, 0) << refusing.error.toStdString();
    ChannelSettings s = ChannelFolder::mail_to(refusing, certificate);
    QString error;
    ASSERT_TRUE(write_channel_settings(app.data_folder(), s, error));
    seed_due_reminder();
    app.start();
    settle();
    // The first attempt has already failed by now, but a reminder that is late by less than a day
    // is not yet worth a line on the main panel.
    EXPECT_FALSE(app.shown(u"channels_late"));
    // 24 * 3600 * 1000 = 86,400,000 ms, one whole day.
    app.clock.advance_ms(24 * 3600 * 1000LL);
    settle();
    ASSERT_TRUE(app.shown(u"channels_late"));
    EXPECT_EQ(app.text(u"channels_late"), line(channel_lines::kLate).arg(1).arg(0));
    // The next desktop notification carries the same line.
    EXPECT_EQ(late_notice(app.data_folder(), app.clock.now(), [this](int n) { return line(n); }),
              app.text(u"channels_late"));
    // The mail receiver lists only messages it accepted, so refused attempts leave it empty. The
    // hook receiver in the next test does count a request that it answered with 403.
    EXPECT_TRUE(refusing.received().isEmpty());
}

// A server that refuses reminders for good: the settings panel says so and why, in the server's own
// words shown as they stand, until the channel's settings or its secret change.
TEST_F(ChannelsWindow, AChannelRefusedForGoodSaysSoAndWhyUntilItsSettingsChange) {
    MailReceiver mail(certificate, u"refuse"_s);
    // The body of the answer has markup in it, so the checks below can tell whether the panel
    // shows a server's words literally.
    HookReceiver hook(certificate, 403, u"<b>token</b> expired"_s);
    ASSERT_NE(mail.port, 0) << mail.error.toStdString();
    ASSERT_NE(hook.port, 0) << hook.error.toStdString();
    ASSERT_NO_FATAL_FAILURE(use_both(mail, hook));
    seed_due_reminder();
    app.start();
    settle();
    open();
    ASSERT_TRUE(app.shown(u"channels_mail_refused"));
    ASSERT_TRUE(app.shown(u"channels_hook_refused"));
    // Three lines are expected: which channel was refused, the server's answer with its code, and
    // how long this lasts.
    EXPECT_EQ(app.text(u"channels_mail_refused"), line(channel_lines::kMailRefused) +
                                                      u"\n550 5.1.1 no such mailbox here\n"_s +
                                                      line(channel_lines::kRefusedUntilChanged));
    const QString hook_text = app.text(u"channels_hook_refused");
    EXPECT_EQ(hook_text, line(channel_lines::kHookRefused) + u"\n403 Forbidden: <b>token</b> expired\n"_s +
                             line(channel_lines::kRefusedUntilChanged));
    // A QLabel left to choose its own format asks this same function, so a true here would have
    // the server's tags drawn as formatting.
    EXPECT_FALSE(Qt::mightBeRichText(hook_text)) << "a label shows it as plain text";
    EXPECT_EQ(hook.received().size(), 1);
    // Passes go on each minute: nothing is tried again, and the panel keeps saying so.
    app.clock.advance_ms(3 * 60 * 1000);
    settle();
    EXPECT_EQ(hook.received().size(), 1);
    EXPECT_TRUE(app.shown(u"channels_hook_refused"));

    // A new token is a change of the hook's settings: its reminder is tried again at once.
    type(u"channels_hook_token", u"Bearer tok-new-unique"_s);
    app.press(u"channels_save");
    // One frame only: the old refusal must go as soon as the settings are saved. After settle()
    // the new attempt has been answered as well, and the line is back.
    app.frames(1);
    EXPECT_FALSE(app.shown(u"channels_hook_refused"));
    settle();
    EXPECT_EQ(hook.received().size(), 2);
    EXPECT_TRUE(app.shown(u"channels_hook_refused")) << "and refused again";
    // The save wrote the mail settings again with the same values. That must not count as a
    // change, or the refused mail would be tried again each time the panel is saved.
    EXPECT_TRUE(app.shown(u"channels_mail_refused")) << "the mail settings did not change";
    // Switched off, a channel says nothing of what its server refused.
    app.element(u"channels_hook").set_on(false);
    app.press(u"channels_save");
    settle();
    EXPECT_FALSE(app.shown(u"channels_hook_refused"));
    EXPECT_TRUE(app.shown(u"channels_mail_refused"));
}

// The window and four timer runs at the same moment, on one data folder.
class WindowAndRuns : public ChannelsWindow {
protected:
    // The vade processes read the real clock, so the window has to start from it too; otherwise
    // the two sides would not agree on which reminder is due.
    WindowAndRuns() : ChannelsWindow(QDateTime::currentDateTime()) {}
};

TEST_F(WindowAndRuns, SendEachReminderOncePerChannel) {
    MailReceiver mail(certificate, u"ok"_s);
    HookReceiver hook(certificate);
    ASSERT_NE(mail.port, 0) << mail.error.toStdString();
    ASSERT_NE(hook.port, 0) << hook.error.toStdString();
    ASSERT_NO_FATAL_FAILURE(use_both(mail, hook));
    const QDateTime now = QDateTime::currentDateTime();
    hizmetTablosu r = test_record(1, u"both.com"_s, now.date().addDays(3).toString(Qt::ISODate));
    r.notification1ID = 601;
    r.notification1Var = 1;
    app.seed(r);
    // Ten minutes ago, so it is already due for the window and for all four runs.
    ReminderStore(app.data_folder())
        .put({601, now.addSecs(-600).toString(u"yyyy-MM-dd'T'HH:mm:ss"_s), u"both.com: expiry reminder"_s,
              u"3 days"_s, u"channel_id"_s, false});
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int k = 0; k < 4; ++k) {
        auto run = std::make_unique<QProcess>();
        // Without the session bus the runs have no keyring and read the mail password from the
        // file that use_both wrote.
        run->setProcessEnvironment(
            vade_environment({"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "VADE_DATA_DIR"}));
        run->start(vade_binary(), {u"--deliver-due"_s, u"--data-dir"_s, app.data_folder(), u"--server"_s,
                                   u"http://127.0.0.1:1"_s});
        runs.push_back(std::move(run));
    }
    app.start(); // its first frame asks for a pass, while the runs are sending
    // Frames go on while the runs are sending, so that window and runs compete for the same
    // reminder. The loop ends early once all the runs have ended and the worker is idle.
    for (int k = 0; k < 1000; ++k) {
        app.frames(1);
        QCoreApplication::processEvents(); // the runs' ends arrive as events
        QThread::msleep(10);
        if (std::all_of(runs.begin(), runs.end(),
                        [](const auto& p) { return p->state() == QProcess::NotRunning; }) &&
            !worker.busy())
            break;
    }
    for (auto& run : runs) {
        // If the loop above ran out first, a run gets up to 60 s more; for one that has ended this
        // returns at once.
        run->waitForFinished(60'000);
        // A run that finds the reminder already taken by another must also end with 0.
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
    settle();
    // Five senders were at work on one reminder, and each channel must have got it exactly once.
    EXPECT_EQ(mail.received().size(), 1);
    EXPECT_EQ(hook.received().size(), 1);
    // Another minute of the window sends nothing more.
    app.clock.advance_ms(61'000);
    // 61 s is just over the minute between passes, so another pass falls into these frames and
    // must find nothing left to send.
    settle();
    EXPECT_EQ(mail.received().size(), 1);
    EXPECT_EQ(hook.received().size(), 1);
}

} // namespace
