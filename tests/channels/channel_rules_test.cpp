/*
 * Checks the rules of the channels by calling their functions directly, with no server, window or
 * child process. It covers settings written, read back and judged, the bytes of a mail, the words
 * of a reminder's message and the waits between retries. Results are compared with literal values
 * worked out by hand. The tests that need a file make a temporary folder of their own, so they
 * share no files and can run in any order.
 */
#include "channel_folder.h"
#include "channels/delivery_ledger.h"
#include "channels/mail_format.h"
#include "channels/reminder_messages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace channels;

namespace {

TEST(ChannelSettings, AreReadBackAsWrittenAndPrivate) {
    QTemporaryDir dir;
    ChannelSettings s;
    // Port 587 and StartTls differ from the 465 and Tls that the next test finds when those lines
    // are refused, so a reader that dropped either line would be noticed here.
    s.mail = {true,
              u"mail.example.test"_s,
              587,
              MailSecurity::StartTls,
              u"me"_s,
              u"a@example.test"_s,
              u"b@example.test"_s,
              u"/etc/ca.pem"_s,
              45};
    s.hook = {true, u"https://hooks.example.test/x?y=1"_s, HookFormat::Text, u"X-Token"_s, {}, 12};
    s.digest = true;
    QString error;
    ASSERT_TRUE(write_channel_settings(dir.path(), s, error)) << error.toStdString();
    QStringList problems;
    const ChannelSettings back = read_channel_settings(dir.path(), problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(back.mail.host, s.mail.host);
    EXPECT_EQ(back.mail.port, 587);
    EXPECT_EQ(back.mail.security, MailSecurity::StartTls);
    EXPECT_EQ(back.mail.to, s.mail.to);
    EXPECT_EQ(back.mail.timeout_s, 45);
    EXPECT_EQ(back.hook.url, s.hook.url);
    EXPECT_EQ(back.hook.format, HookFormat::Text);
    EXPECT_EQ(back.hook.token_header, u"X-Token"_s);
    EXPECT_TRUE(back.digest);
    // In Qt's permission flags 0x0070 are the group's bits and 0x0007 everyone else's; the owner's
    // lie above them. Zero under this mask means that only the owner has access.
    EXPECT_EQ(QFile::permissions(dir.filePath(u"channels.conf"_s)) & 0x0077, 0);
}

TEST(ChannelSettings, ALineNotUnderstoodIsNamedAndChangesNothing) {
    QTemporaryDir dir;
    QFile file(dir.filePath(u"channels.conf"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Of the six lines after the comment, four are refused: a port above 65535, an unknown kind of
    // security, a password and a line without an equals sign. The good line at the end shows that
    // reading goes on after a refused one.
    file.write("# a comment\nmail = on\nmail.port = 99999\nmail.security = ssl3\nmail.password = hunter2\n"
               "no equals sign\nmail.server = smtp.example.test\n");
    file.close();
    QStringList problems;
    const ChannelSettings s = read_channel_settings(dir.path(), problems);
    EXPECT_EQ(problems.size(), 4) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(s.mail.on);
    // A refused line leaves its field at the default, here 465 and Tls, rather than at zero or at
    // a value cut to fit.
    EXPECT_EQ(s.mail.port, 465);
    EXPECT_EQ(s.mail.security, MailSecurity::Tls);
    EXPECT_EQ(s.mail.host, u"smtp.example.test"_s);
    // A password in the plain file is not taken, nor repeated in what is logged.
    EXPECT_FALSE(problems.join(u'\n').contains(u"hunter2"_s)) << "the line is named by number only";
}

TEST(ChannelSettings, AChannelThatIsOnMustBeUsable) {
    struct Case {
        const char* what;
        QString host, from, to, hook;
        SettingsFault fault;
    } cases[] = {
        {"complete", u"smtp.example.test"_s, u"a@x.test"_s, u"b@x.test"_s, u"https://h.test/"_s,
         SettingsFault::None},
        {"no server", {}, u"a@x.test"_s, u"b@x.test"_s, u"https://h.test/"_s, SettingsFault::MailIncomplete},
        {"no recipient",
         u"smtp.example.test"_s,
         u"a@x.test"_s,
         {},
         u"https://h.test/"_s,
         SettingsFault::MailIncomplete},
        {"two recipients", u"smtp.example.test"_s, u"a@x.test"_s, u"b@x.test, c@x.test"_s,
         u"https://h.test/"_s, SettingsFault::MailIncomplete},
        {"a header in the sender", u"smtp.example.test"_s, u"a@x.test>\r\nBcc: <c@x.test"_s, u"b@x.test"_s,
         u"https://h.test/"_s, SettingsFault::MailIncomplete},
        {"plain http hook", u"smtp.example.test"_s, u"a@x.test"_s, u"b@x.test"_s, u"http://h.test/"_s,
         SettingsFault::HookAddress},
        {"hook with a password", u"smtp.example.test"_s, u"a@x.test"_s, u"b@x.test"_s,
         u"https://u:p@h.test/"_s, SettingsFault::HookAddress},
    };
    for (const Case& c : cases) {
        ChannelSettings s;
        // Each faulty row spoils a single field, and both channels are on, so the expected fault
        // can come from that field alone.
        s.mail.on = s.hook.on = true;
        s.mail.host = c.host;
        s.mail.from = c.from;
        s.mail.to = c.to;
        s.hook.url = c.hook;
        EXPECT_EQ(check(s), c.fault) << c.what;
        // The same values are judged again with both channels off: an unfinished channel must not
        // stand in the way of saving while it is not in use.
        s.mail.on = s.hook.on = false;
        EXPECT_EQ(check(s), SettingsFault::None) << c.what << ", switched off";
    }
}

// Decodes the encoded words of a header as a mail reader does.
QString decoded(const QByteArray& header) {
    QString out;
    static const QRegularExpression word(u"=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="_s);
    // The bytes of all the words are joined before they are read as UTF-8, so a character split
    // between two words would still come out whole here. The test below therefore also decodes
    // each word alone.
    QByteArray bytes;
    bool any = false;
    for (const auto& m : word.globalMatch(QString::fromLatin1(header))) {
        bytes += QByteArray::fromBase64(m.captured(1).toLatin1());
        any = true;
    }
    // Without an encoded word the header is plain text and is returned as it stands.
    return any ? QString::fromUtf8(bytes) : QString::fromLatin1(header);
}

TEST(MailFormat, SubjectsAreEncodedWordsThatNeverCutACharacter) {
    const QString subjects[] = {
        u"example.com expires on 3/20/2025"_s,
        u"kitapkurdu.net, 20.03.2025 tarihinde sona eriyor: İğüşçö"_s,
        u"Срок пример.рф истекает 20.03.2025 — очень длинная тема письма, чтобы слов было несколько"_s,
        u"🎉 emoji 🎉 and 漢字 mixed in a subject that must be folded over more than one encoded word"_s,
    };
    for (const QString& subject : subjects) {
        const QByteArray header = header_text(subject);
        EXPECT_EQ(decoded(header), subject);
        for (const QByteArray& line : header.split('\n')) {
            const QByteArray word = line.trimmed();
            // 75 characters is the limit that the mail standard sets for one encoded word, its
            // markers included.
            EXPECT_LE(word.size(), 75) << word.constData();
            if (word.startsWith("=?")) { // each word decodes alone to whole characters
                // "=?UTF-8?B?" takes 10 characters and the closing "?=" takes 2, so this cuts out
                // the Base64 alone: a word of 72 characters holds 60 of Base64, which are 45
                // bytes. A character cut at either end would decode to the replacement character.
                EXPECT_FALSE(QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)))
                                 .contains(QChar::ReplacementCharacter))
                    << word.constData();
            }
        }
    }
    EXPECT_EQ(header_text(u"plain"_s), "plain");
}

TEST(MailFormat, HeadersAreThoseAMailReaderExpects) {
    MailChannel mail;
    mail.from = u"vade@example.test"_s;
    mail.to = u"owner@example.test"_s;
    const Message message{u"Çok önemli"_s, u"line one\nline two\n"_s, {}};
    const QDateTime now(QDate(2026, 3, 5), QTime(9, 4, 7), Qt::UTC);
    const QByteArray bytes = mail_bytes(mail, message, mail_date(now), "abc123");
    // The cut falls before the CRLF that ends the last header, so that header has no "\r" here.
    // The Date pattern below asks for one and so matches only if another header follows it.
    const QByteArray head = bytes.left(bytes.indexOf("\r\n\r\n"));
    // abc123 is the identifier handed to mail_bytes; the part after the @ is the domain that both
    // addresses share.
    EXPECT_TRUE(head.contains("\r\nMessage-ID: <abc123@example.test>")) << head.constData();
    EXPECT_TRUE(head.contains("Subject: =?UTF-8?B?")) << head.constData();
    EXPECT_TRUE(head.contains("Content-Type: text/plain; charset=UTF-8"));
    EXPECT_TRUE(
        QRegularExpression(u"^Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|"
                           u"Aug|Sep|Oct|Nov|Dec) \\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\r$"_s,
                           QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(head))
            .hasMatch())
        << head.constData();
    // Splitting at "\n" leaves the "\r" on the line, so 78 allows 77 characters of text.
    for (const QByteArray& line : bytes.split('\n'))
        EXPECT_LE(line.size(), 78);
    // The 4 skips the two CRLFs that end the headers. fromBase64 passes over the line breaks
    // inside the encoded body. The decoded text must have CRLF where the message had a bare "\n".
    const QByteArray body = QByteArray::fromBase64(bytes.mid(bytes.indexOf("\r\n\r\n") + 4));
    EXPECT_EQ(body, "line one\r\nline two\r\n");
}

TEST(ReminderMessages, ARecordsReminderSaysItsNameDateAndDaysLeft) {
    const MessageTexts texts = ChannelFolder::english(QDate(2026, 3, 17));
    // The stored title has the name in its xn-- form, while the facts below have the readable one.
    // The subject must be built from the facts, not from this title.
    const DueReminder reminder{1001, u"2026-03-17T10:00:00"_s, u"xn--e1afmkfd.xn--p1ai: expiry reminder"_s,
                               u"t"_s};
    // The texts were made for 17 March and the record expires on the 20th, so the days left come
    // to 3.
    const RecordFacts facts{u"пример.рф"_s, 1, u"2026-03-20"_s, QDate(2026, 3, 20), 3};
    const Message m = reminder_message(reminder, &facts, texts);
    EXPECT_EQ(m.subject, u"пример.рф expires on 3/20/2026"_s);
    EXPECT_TRUE(m.body.contains(u"Days left: 3\n"_s)) << m.body.toStdString();
    EXPECT_TRUE(m.body.contains(u"Kind: Domain\n"_s)) << m.body.toStdString();
    const QJsonObject json =
        QJsonDocument::fromJson(reminder_message(reminder, &facts, texts, MessageForm::Json).json).object();
    EXPECT_EQ(json[u"name"_s].toString(), u"пример.рф"_s);
    EXPECT_EQ(json[u"kind"_s].toString(), u"domain"_s);
    EXPECT_EQ(json[u"expiry"_s].toString(), u"2026-03-20"_s);
    EXPECT_EQ(json[u"days_left"_s].toInt(), 3);
    EXPECT_EQ(json[u"lead_time"_s].toInt(), 3);
}

TEST(ReminderMessages, AReminderOfAnotherKindTravelsAsTheStoreHoldsIt) {
    const MessageTexts texts = ChannelFolder::english(QDate(2026, 3, 17));
    const DueReminder reminder{-77, u"2026-03-17T10:00:00"_s, u"shop.example: certificate"_s,
                               u"expires in 7 days"_s};
    // Without facts there is no record to take a name or date from, so the title becomes the
    // subject and the stored text goes into the body unchanged.
    const Message m = reminder_message(reminder, nullptr, texts);
    EXPECT_EQ(m.subject, reminder.title);
    EXPECT_TRUE(m.body.contains(reminder.text));
    const QJsonObject json =
        QJsonDocument::fromJson(reminder_message(reminder, nullptr, texts, MessageForm::Json).json).object();
    EXPECT_EQ(json[u"kind"_s].toString(), u"reminder"_s);
    EXPECT_EQ(json[u"text"_s].toString(), reminder.text);
}

TEST(DeliveryLedger, RetriesWaitOneMinuteThenTwiceAsLongUpToSixHours) {
    // The wait is 60 s doubled for each try after the first: 6 tries give 60 * 32 = 1920. 10 tries
    // would give 60 * 512 = 30720 and are held at 21600, which is six hours. For 40 tries the
    // doubling alone no longer fits in 32 bits, and the answer must still be the limit.
    const std::pair<int, qint64> table[] = {{1, 60},    {2, 120},    {3, 240},   {6, 1920},
                                            {9, 15360}, {10, 21600}, {40, 21600}};
    for (const auto& [tries, seconds] : table)
        EXPECT_EQ(DeliveryLedger::backoff_s(tries), seconds) << tries;
}

} // namespace
