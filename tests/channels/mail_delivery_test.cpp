#include "channel_folder.h"
#include "channels/delivery_pass.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace channels;

namespace {

const QDateTime kMorning(QDate(2026, 3, 17), QTime(10, 0));

// What a mail reader shows of a received message's subject.
QString subject_of(const QString& message) {
    const QString head = message.left(message.indexOf(u"\r\n\r\n"_s));
    static const QRegularExpression subject(u"^Subject: ([^\r\n]*(?:\r\n [^\r\n]*)*)"_s,
                                            QRegularExpression::MultilineOption);
    QString text = subject.match(head).captured(1);
    QByteArray bytes;
    static const QRegularExpression word(u"=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="_s);
    for (const auto& m : word.globalMatch(text))
        bytes += QByteArray::fromBase64(m.captured(1).toLatin1());
    return bytes.isEmpty() ? text : QString::fromUtf8(bytes);
}

QString body_of(const QString& message) {
    return QString::fromUtf8(
        QByteArray::fromBase64(message.mid(message.indexOf(u"\r\n\r\n"_s) + 4).toLatin1()));
}

class MailDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificate.error.isEmpty()) << certificate.error.toStdString();
        folder.add_record(7, 1, u"xn--e1afmkfd.xn--p1ai"_s, u"2026-03-20"_s, 1007);
        folder.add_reminder(1007, kMorning, u"xn--e1afmkfd.xn--p1ai: expiry reminder"_s, u"3 days left"_s);
        QString error;
        ASSERT_EQ(secrets.vault.write(kMailPassword, kTestPassword, error), SecretVault::Kept::File);
    }
    PassReport pass(const ChannelSettings& settings, const QDateTime& now) {
        return deliver_due(folder.path(), settings, secrets.vault, ChannelFolder::english(now.date()), now);
    }
    TestCertificate certificate;
    ChannelFolder folder;
    FileSecrets secrets{folder.path()};
};

TEST_F(MailDelivery, EachWayOfTlsLogsInAndSendsTheReminderOnce) {
    const std::pair<const char*, MailSecurity> ways[] = {{"implicit", MailSecurity::Tls},
                                                         {"starttls", MailSecurity::StartTls}};
    for (const auto& [tls, security] : ways) {
        ChannelFolder fresh;
        fresh.add_record(7, 1, u"xn--e1afmkfd.xn--p1ai"_s, u"2026-03-20"_s, 1007);
        fresh.add_reminder(1007, kMorning, u"xn--e1afmkfd.xn--p1ai: expiry reminder"_s, u"3 days left"_s);
        FileSecrets kept(fresh.path());
        QString error;
        kept.vault.write(kMailPassword, kTestPassword, error);
        MailReceiver server(certificate, u"ok"_s, QString::fromLatin1(tls));
        ASSERT_NE(server.port, 0) << server.error.toStdString();
        const ChannelSettings settings = ChannelFolder::mail_to(server, certificate, security);
        for (int run = 0; run < 2; ++run) {
            const QDateTime now = kMorning.addSecs(60 * run);
            const PassReport report =
                deliver_due(fresh.path(), settings, kept.vault, ChannelFolder::english(now.date()), now);
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(u'\n').toStdString();
            EXPECT_EQ(report.outcomes.size(), run == 0 ? 1u : 0u) << tls;
        }
        const QStringList received = server.received();
        ASSERT_EQ(received.size(), 1) << tls;
        const QString& m = received[0];
        EXPECT_TRUE(m.contains(u"X-Login: "_s + kTestUser)) << tls;
        EXPECT_TRUE(m.contains(u"X-Envelope-To: owner@example.test"_s));
        EXPECT_TRUE(m.contains(u"\r\nMessage-ID: <"_s));
        EXPECT_TRUE(m.contains(u"\r\nDate: "_s));
        EXPECT_EQ(subject_of(m), u"пример.рф expires on 3/20/2026"_s);
        EXPECT_TRUE(body_of(m).contains(u"Days left: 3"_s)) << body_of(m).toStdString();
    }
}

TEST_F(MailDelivery, AServerThatPutsItOffOrSaysNothingIsTriedAgainAfterItsWait) {
    for (const QString& mode : {u"busy"_s, u"silent"_s}) {
        ChannelFolder fresh;
        fresh.add_reminder(5, kMorning, u"a.com: expiry reminder"_s, u"3 days left"_s);
        FileSecrets kept(fresh.path());
        QString error;
        kept.vault.write(kMailPassword, kTestPassword, error);
        MailReceiver server(certificate, mode);
        ASSERT_NE(server.port, 0) << server.error.toStdString();
        const ChannelSettings settings = ChannelFolder::mail_to(server, certificate);
        auto run = [&](const QDateTime& now) {
            return deliver_due(fresh.path(), settings, kept.vault, ChannelFolder::english(now.date()), now);
        };
        const PassReport first = run(kMorning);
        ASSERT_EQ(first.outcomes.size(), 1u) << mode.toStdString();
        EXPECT_FALSE(first.outcomes[0].sent);
        EXPECT_EQ(first.outcomes[0].reminder_id, 5);
        EXPECT_FALSE(first.outcomes[0].error.isEmpty());
        EXPECT_FALSE(first.outcomes[0].refused);
        if (mode == u"busy") {
            EXPECT_TRUE(first.outcomes[0].error.contains(u"451"_s)) << first.outcomes[0].error.toStdString();
        }
        EXPECT_TRUE(run(kMorning.addSecs(30)).outcomes.empty()) << "waits its minute";
        EXPECT_EQ(run(kMorning.addSecs(60)).outcomes.size(), 1u) << "then tries again";
        EXPECT_TRUE(server.received().isEmpty());
    }
}

// A 5xx to the sender, the recipient or the message: the same send would be refused however often it
// were tried, so it waits for other settings, and then goes out once.
TEST_F(MailDelivery, ARefusalForGoodIsNotTriedAgainUntilTheSettingsChange) {
    const std::pair<QString, QString> modes[] = {
        {u"refuse-sender"_s, u"553 5.7.1 <vade@example.test>: sender not owned by you"_s},
        {u"refuse"_s, u"550 5.1.1 no such mailbox here"_s},
        {u"refuse-data"_s, u"554 5.7.1 message refused as spam"_s}};
    for (const auto& [mode, reply] : modes) {
        SCOPED_TRACE(mode.toStdString());
        ChannelFolder fresh;
        fresh.add_reminder(5, kMorning, u"a.com: expiry reminder"_s, u"3 days left"_s);
        FileSecrets kept(fresh.path());
        QString error;
        kept.vault.write(kMailPassword, kTestPassword, error);
        MailReceiver refusing(certificate, mode);
        MailReceiver taking(certificate, u"ok"_s);
        ASSERT_NE(refusing.port, 0) << refusing.error.toStdString();
        ASSERT_NE(taking.port, 0) << taking.error.toStdString();
        ChannelSettings settings = ChannelFolder::mail_to(refusing, certificate);
        auto run = [&](const QDateTime& now) {
            return deliver_due(fresh.path(), settings, kept.vault, ChannelFolder::english(now.date()), now);
        };
        const PassReport first = run(kMorning);
        ASSERT_EQ(first.outcomes.size(), 1u);
        EXPECT_FALSE(first.outcomes[0].sent);
        EXPECT_TRUE(first.outcomes[0].refused);
        ASSERT_EQ(first.refused.size(), 1u);
        EXPECT_EQ(first.refused[0].channel, Channel::Mail);
        EXPECT_EQ(first.refused[0].reply, reply);
        for (const qint64 later : {qint64(60), qint64(7 * 3600), qint64(3 * 24 * 3600)}) {
            const PassReport again = run(kMorning.addSecs(later));
            EXPECT_TRUE(again.outcomes.empty()) << "not tried again " << later << " s later";
            ASSERT_EQ(again.refused.size(), 1u) << "and still said to be refused";
        }
        // The settings changed (here: the server): it goes out at once, and once.
        settings.mail.port = taking.port;
        const PassReport changed = run(kMorning.addSecs(3 * 24 * 3600 + 60));
        ASSERT_EQ(changed.outcomes.size(), 1u);
        EXPECT_TRUE(changed.outcomes[0].sent);
        EXPECT_TRUE(changed.refused.empty());
        EXPECT_TRUE(run(kMorning.addSecs(4 * 24 * 3600)).outcomes.empty());
        EXPECT_EQ(taking.received().size(), 1);
        EXPECT_TRUE(refusing.received().isEmpty());
    }
}

TEST_F(MailDelivery, AConnectionDroppedInTheMiddleOfTheMessageIsRetriedAndNeverDoubled) {
    MailReceiver server(certificate, u"drop-once"_s);
    ASSERT_NE(server.port, 0) << server.error.toStdString();
    const ChannelSettings settings = ChannelFolder::mail_to(server, certificate);
    const PassReport first = pass(settings, kMorning);
    ASSERT_EQ(first.outcomes.size(), 1u);
    EXPECT_FALSE(first.outcomes[0].sent);
    EXPECT_TRUE(server.received().isEmpty());
    for (int minute = 1; minute <= 4; ++minute)
        pass(settings, kMorning.addSecs(60 * minute));
    EXPECT_EQ(server.received().size(), 1);
}

TEST_F(MailDelivery, AServerWhoseCertificateIsNotTrustedGetsNeitherMessageNorLogin) {
    MailReceiver server(certificate, u"ok"_s);
    ASSERT_NE(server.port, 0) << server.error.toStdString();
    ChannelSettings settings = ChannelFolder::mail_to(server, certificate);
    settings.mail.ca_file.clear(); // the system's authorities know nothing of the test's certificate
    const PassReport report = pass(settings, kMorning);
    ASSERT_EQ(report.outcomes.size(), 1u);
    EXPECT_FALSE(report.outcomes[0].sent);
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(MailDelivery, AWrongPasswordIsRefusedAndTriedAgainLater) {
    MailReceiver server(certificate, u"ok"_s);
    ASSERT_NE(server.port, 0) << server.error.toStdString();
    QString error;
    secrets.vault.write(kMailPassword, u"not-the-password"_s, error);
    const PassReport report = pass(ChannelFolder::mail_to(server, certificate), kMorning);
    ASSERT_EQ(report.outcomes.size(), 1u);
    EXPECT_FALSE(report.outcomes[0].sent);
    EXPECT_FALSE(report.outcomes[0].error.contains(u"not-the-password"_s));
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(MailDelivery, ADigestListsEverythingDueInOneMessageADay) {
    folder.add_record(8, 2, u"hosting.example"_s, u"2026-03-24"_s, 1008);
    folder.add_reminder(1008, kMorning, u"hosting.example: expiry reminder"_s, u"7 days left"_s);
    folder.add_reminder(-9, kMorning, u"shop.example: certificate"_s, u"expires in 7 days"_s);
    MailReceiver server(certificate, u"ok"_s);
    ASSERT_NE(server.port, 0) << server.error.toStdString();
    ChannelSettings settings = ChannelFolder::mail_to(server, certificate);
    settings.digest = true;
    EXPECT_EQ(pass(settings, kMorning).outcomes.size(), 3u);
    folder.add_reminder(11, kMorning.addSecs(3600), u"late.example: expiry reminder"_s, u"3 days left"_s);
    EXPECT_TRUE(pass(settings, kMorning.addSecs(3700)).outcomes.empty()) << "today's digest went out";
    EXPECT_EQ(pass(settings, kMorning.addDays(1)).outcomes.size(), 1u) << "tomorrow's takes it";
    const QStringList received = server.received();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(subject_of(received[0]), u"Vade: reminders due today (3)"_s);
    const QString body = body_of(received[0]);
    for (const QString& part :
         {u"пример.рф expires on 3/20/2026"_s, u"hosting.example expires on 3/24/2026"_s,
          u"shop.example: certificate"_s, u"Kind: Hosting"_s})
        EXPECT_TRUE(body.contains(part)) << part.toStdString() << "\n" << body.toStdString();
}

} // namespace
