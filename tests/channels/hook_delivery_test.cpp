#include "channel_folder.h"
#include "channels/delivery_pass.h"
#include "fakes.h"
#include "storage/veritabani.h"
#include "tracking/reminder_plan.h"
#include "watch/change_notice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace channels;

namespace {

const QDateTime kMorning(QDate(2026, 3, 17), QTime(10, 0));
const QString kToken = u"Bearer tok-8842-unique"_s;

class HookDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificate.error.isEmpty()) << certificate.error.toStdString();
        folder.add_record(7, 1, u"example.com"_s, u"2026-03-20"_s, 1007);
        folder.add_reminder(1007, kMorning, u"example.com: expiry reminder"_s, u"3 days left"_s);
        QString error;
        secrets.vault.write(kHookToken, kToken, error);
    }
    PassReport pass(const ChannelSettings& settings, const QDateTime& now) {
        return deliver_due(folder.path(), settings, secrets.vault, ChannelFolder::english(now.date()), now);
    }
    TestCertificate certificate;
    ChannelFolder folder;
    FileSecrets secrets{folder.path()};
};

TEST_F(HookDelivery, PostsTheReminderAsJsonWithItsTokenOnce) {
    HookReceiver hook(certificate);
    ASSERT_NE(hook.port, 0) << hook.error.toStdString();
    const ChannelSettings settings = ChannelFolder::hook_to(hook, certificate);
    EXPECT_EQ(pass(settings, kMorning).outcomes.size(), 1u);
    EXPECT_TRUE(pass(settings, kMorning.addSecs(120)).outcomes.empty());
    const QStringList received = hook.received();
    ASSERT_EQ(received.size(), 1);
    const QString& request = received[0];
    EXPECT_TRUE(request.startsWith(u"POST /hook HTTP/1.1\r\n"_s)) << request.toStdString();
    EXPECT_TRUE(request.contains(u"Authorization: "_s + kToken)) << request.toStdString();
    EXPECT_TRUE(request.contains(u"Content-Type: application/json"_s));
    const QJsonObject json =
        QJsonDocument::fromJson(request.mid(request.indexOf(u"\r\n\r\n"_s) + 4).toUtf8()).object();
    EXPECT_EQ(json[u"name"_s].toString(), u"example.com"_s);
    EXPECT_EQ(json[u"kind"_s].toString(), u"domain"_s);
    EXPECT_EQ(json[u"expiry"_s].toString(), u"2026-03-20"_s);
    EXPECT_EQ(json[u"days_left"_s].toInt(), 3);
    EXPECT_EQ(json[u"lead_time"_s].toInt(), 3);
}

TEST_F(HookDelivery, PlainTextGoesAsTheMessageItselfAndNoTokenWithoutAHeader) {
    HookReceiver hook(certificate);
    ASSERT_NE(hook.port, 0) << hook.error.toStdString();
    ChannelSettings settings = ChannelFolder::hook_to(hook, certificate);
    settings.hook.format = HookFormat::Text;
    settings.hook.token_header.clear();
    pass(settings, kMorning);
    const QStringList received = hook.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].contains(u"Content-Type: text/plain; charset=utf-8"_s));
    EXPECT_TRUE(received[0].contains(u"\r\n\r\nexample.com expires on 3/20/2026\n\nName: example.com\n"_s))
        << received[0].toStdString();
    EXPECT_FALSE(received[0].contains(kToken));
}

TEST_F(HookDelivery, AnAnswerOutside2xxIsAFailureTriedAgain) {
    HookReceiver hook(certificate, 500);
    ASSERT_NE(hook.port, 0) << hook.error.toStdString();
    const ChannelSettings settings = ChannelFolder::hook_to(hook, certificate);
    const PassReport first = pass(settings, kMorning);
    ASSERT_EQ(first.outcomes.size(), 1u);
    EXPECT_FALSE(first.outcomes[0].sent);
    EXPECT_EQ(first.outcomes[0].error, u"the web hook answered 500"_s);
    EXPECT_EQ(pass(settings, kMorning.addSecs(60)).outcomes.size(), 1u);
    EXPECT_EQ(hook.received().size(), 2);
}

TEST_F(HookDelivery, ATimeoutOrTooManyRequestsIsTriedAgainAfterItsWait) {
    for (const int status : {408, 429}) {
        SCOPED_TRACE(status);
        ChannelFolder fresh;
        fresh.add_reminder(5, kMorning, u"a.com: expiry reminder"_s, u"3 days left"_s);
        HookReceiver hook(certificate, status, u"slow down"_s);
        ASSERT_NE(hook.port, 0) << hook.error.toStdString();
        const ChannelSettings settings = ChannelFolder::hook_to(hook, certificate);
        auto run = [&](const QDateTime& now) {
            return deliver_due(fresh.path(), settings, secrets.vault, ChannelFolder::english(now.date()),
                               now);
        };
        const PassReport first = run(kMorning);
        ASSERT_EQ(first.outcomes.size(), 1u);
        EXPECT_FALSE(first.outcomes[0].refused);
        EXPECT_TRUE(first.refused.empty());
        EXPECT_EQ(run(kMorning.addSecs(60)).outcomes.size(), 1u);
    }
}

// Any other 4xx is the hook saying no to this message: it waits for other settings or a new token.
TEST_F(HookDelivery, ARefusalIsNotTriedAgainUntilTheSettingsOrTheTokenChange) {
    for (const int status : {400, 401, 403, 404, 410}) {
        SCOPED_TRACE(status);
        ChannelFolder fresh;
        fresh.add_reminder(5, kMorning, u"a.com: expiry reminder"_s, u"3 days left"_s);
        HookReceiver hook(certificate, status, u"<b>token</b>\r\nnot valid"_s);
        ASSERT_NE(hook.port, 0) << hook.error.toStdString();
        ChannelSettings settings = ChannelFolder::hook_to(hook, certificate);
        auto run = [&](const QDateTime& now) {
            return deliver_due(fresh.path(), settings, secrets.vault, ChannelFolder::english(now.date()),
                               now);
        };
        const PassReport first = run(kMorning);
        ASSERT_EQ(first.outcomes.size(), 1u);
        EXPECT_TRUE(first.outcomes[0].refused);
        ASSERT_EQ(first.refused.size(), 1u);
        EXPECT_EQ(first.refused[0].channel, Channel::Hook);
        EXPECT_TRUE(first.refused[0].reply.startsWith(QString::number(status) + u" "_s))
            << first.refused[0].reply.toStdString();
        EXPECT_TRUE(first.refused[0].reply.endsWith(u": <b>token</b> not valid"_s))
            << first.refused[0].reply.toStdString();
        EXPECT_TRUE(run(kMorning.addSecs(7 * 3600)).outcomes.empty());
        settings.hook.token_header = u"X-Token"_s;
        EXPECT_EQ(run(kMorning.addSecs(7 * 3600 + 60)).outcomes.size(), 1u) << "other settings";
        EXPECT_TRUE(run(kMorning.addSecs(14 * 3600)).outcomes.empty());
        DeliveryLedger::open(fresh.path())->lift_refusals(Channel::Hook); // as a new token does
        EXPECT_EQ(run(kMorning.addSecs(14 * 3600 + 60)).outcomes.size(), 1u) << "a new token";
        EXPECT_EQ(hook.received().size(), 3);
    }
}

TEST_F(HookDelivery, AHookThatIsNotHttpsSendsNothing) {
    HookReceiver hook(certificate);
    ChannelSettings settings = ChannelFolder::hook_to(hook, certificate);
    settings.hook.url.replace(u"https://"_s, u"http://"_s);
    const PassReport report = pass(settings, kMorning);
    EXPECT_TRUE(report.outcomes.empty());
    EXPECT_EQ(report.problems.size(), 1);
    // Mended, the hook still sends what came due meanwhile.
    settings.hook.url.replace(u"http://"_s, u"https://"_s);
    EXPECT_EQ(pass(settings, kMorning.addSecs(60)).outcomes.size(), 1u);
}

// A certificate reminder and a registry-change notice stored in Turkish words go out in the messages'
// language, worded from their record and their change; a reminder of no record as stored.
TEST_F(HookDelivery, CertificateAndChangeNoticesGoOutInTheMessagesLanguage) {
    const std::int32_t certificate_id = *reminders::sertifika_kimligi(7, 2);
    folder.add_reminder(certificate_id, kMorning, u"example.com: sertifika hatırlatması"_s,
                        u"Sitenizin sertifikasının süresi 7 gün sonra doluyor."_s);
    RecordingLog log;
    std::optional<qint64> kimlik;
    {
        const QString path = folder.path(); // the connection keeps the name
        veritabani db(path, log, {});
        kimlik = db.gecmis_yaz(
            {0, 7, u"example.com"_s, kMorning.toSecsSinceEpoch(), u"registrar"_s, u"Eski"_s, u"Yeni"_s});
    }
    ASSERT_TRUE(kimlik);
    folder.add_reminder(watch::notice_id(*kimlik), kMorning, u"example.com: kayıt değişikliği"_s,
                        u"Kayıt firması değişti: Eski → Yeni"_s);
    folder.add_reminder(-9, kMorning, u"shop.example: sertifika"_s, u"7 gün kaldı"_s);
    HookReceiver hook(certificate);
    ASSERT_NE(hook.port, 0) << hook.error.toStdString();
    EXPECT_EQ(pass(ChannelFolder::hook_to(hook, certificate), kMorning).outcomes.size(), 4u);
    QStringList said;
    for (const QString& request : hook.received()) {
        const QJsonObject json =
            QJsonDocument::fromJson(request.mid(request.indexOf(u"\r\n\r\n"_s) + 4).toUtf8()).object();
        said.append(json[u"title"_s].toString() + u" | "_s + json[u"text"_s].toString());
    }
    EXPECT_TRUE(
        said.contains(u"example.com: certificate reminder | Your site's certificate expires in 7 days. "
                      u"Make sure it is renewed."_s))
        << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.contains(u"example.com: registry change | Registrar changed: Eski → Yeni"_s))
        << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.contains(u"shop.example: sertifika | 7 gün kaldı"_s)) << said.join(u'\n').toStdString();
}

} // namespace
