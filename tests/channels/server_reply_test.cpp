/*
 * Checks how a server's raw answer is turned into text fit to show, and how an SMTP exchange is
 * judged. The first two tests give bytes straight to `reply_text`; the last replays a scripted
 * dialogue into an `SmtpTranscript`, then asks it for its verdict and its last reply. The two are
 * separate questions: a reply can be worth showing without being a refusal for good.
 */
#include "channels/server_reply.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace channels;

namespace {

TEST(ServerReply, WhatAServerSaidBecomesOneBoundedLineOfPlainText) {
    // The case with controls states its length, 14, because a plain literal would end at its NUL
    // byte. Its NUL and escape each become a blank and the trailing 0x7f leaves nothing, while the
    // printable "[31m" stays.
    struct Case {
        const char* what;
        QByteArray raw;
        QString shown;
    } cases[] = {
        {"as it stands", "550 5.1.1 no such mailbox here", u"550 5.1.1 no such mailbox here"_s},
        {"lines joined, blanks made one", "550-5.7.1 first\r\n550 5.7.1  second\r\n",
         u"550-5.7.1 first 550 5.7.1 second"_s},
        {"controls become blanks", QByteArray("403 a\0b\x1b[31mc\x7f", 14), u"403 a b [31mc"_s},
        {"direction controls dropped",
         "403 \xe2\x80\xae"
         "evil\xe2\x81\xa6",
         u"403 evil"_s},
        {"invalid UTF-8 replaced", "550 \xff ok", u"550 \uFFFD ok"_s},
        {"markup kept as text", "403 <b>no</b> &amp;", u"403 <b>no</b> &amp;"_s},
        {"nothing", "  \r\n ", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reply_text(c.raw), c.shown);
    }
}

TEST(ServerReply, ALongReplyIsCutWithoutCuttingACharacter) {
    // The ellipsis counts towards the bound: kReplyLength - 1 characters of the reply are kept,
    // then one "…".
    const QString shown = reply_text(QByteArray(kReplyLength * 3, 'x'));
    EXPECT_EQ(shown.size(), kReplyLength);
    EXPECT_TRUE(shown.endsWith(u"…"_s));
    // A character outside the basic plane where the cut falls is left out whole.
    const QString emoji = reply_text(QByteArray(kReplyLength - 2, 'a') + "\xf0\x9f\x98\x80\xf0\x9f\x98\x80");
    // Each emoji takes two UTF-16 units, so the text has kReplyLength + 2. Keeping kReplyLength -
    // 1 of them would end on the first half of the first emoji. The unit before the ellipsis must
    // not be such a half.
    EXPECT_FALSE(emoji.at(emoji.size() - 2).isHighSurrogate()) << emoji.toStdString();
    EXPECT_TRUE(emoji.endsWith(u"…"_s));
    EXPECT_LE(emoji.size(), kReplyLength);
}

// An SMTP exchange as libcurl reports it: "> " a command sent, "< " a reply line received.
SmtpTranscript exchange(const std::vector<QByteArray>& steps) {
    SmtpTranscript t;
    for (const QByteArray& step : steps) {
        if (step.startsWith("> "))
            t.sent(step.mid(2) + "\r\n");
        else
            t.received(step.mid(2) + "\r\n");
    }
    return t;
}

TEST(ServerReply, OnlyA5xxToTheSenderARecipientOrTheMessageIsARefusalForGood) {
    const std::vector<QByteArray> greeting = {"< 220 mail.example.test ESMTP", "> EHLO vade",
                                              "< 250-mail.example.test", "< 250 AUTH PLAIN LOGIN"};
    // Puts the greeting and the EHLO answer ahead of a case's own steps, so a completed 250 reply
    // already stands before them.
    auto with = [&](std::vector<QByteArray> rest) {
        std::vector<QByteArray> all = greeting;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    // `refused` depends on the command being answered as well as on the code: 535 to AUTH and 554
    // at the greeting are both 5xx, yet neither counts. A reply is complete only at a line with a
    // blank after its code, so the lone "550-" line changes nothing and the EHLO answer remains
    // the last reply.
    struct Case {
        const char* what;
        std::vector<QByteArray> steps;
        bool refused;
        QString reply;
    } cases[] = {
        {"a recipient refused",
         with({"> MAIL FROM:<a@b>", "< 250 ok", "> RCPT TO:<c@d>", "< 550 5.1.1 no such mailbox"}), true,
         u"550 5.1.1 no such mailbox"_s},
        {"the sender refused", with({"> MAIL FROM:<a@b>", "< 553 5.7.1 not yours"}), true,
         u"553 5.7.1 not yours"_s},
        {"the message refused after its data",
         with({"> MAIL FROM:<a@b>", "< 250 ok", "> RCPT TO:<c@d>", "< 250 ok", "> DATA", "< 354 go ahead",
               "< 554-5.7.1 refused", "< 554 5.7.1 as spam"}),
         true, u"554-5.7.1 refused 554 5.7.1 as spam"_s},
        {"QUIT after the refusal does not hide it",
         with({"> MAIL FROM:<a@b>", "< 250 ok", "> RCPT TO:<c@d>", "< 550 unknown", "> QUIT", "< 221 bye"}),
         true, u"550 unknown"_s},
        {"a recipient put off for now",
         with({"> MAIL FROM:<a@b>", "< 250 ok", "> RCPT TO:<c@d>", "< 451 try later"}), false,
         u"451 try later"_s},
        {"a wrong password is no refusal of the message",
         with({"> AUTH PLAIN AHVzZXIAcGFzcw==", "< 535 5.7.8 bad credentials"}), false,
         u"535 5.7.8 bad credentials"_s},
        {"a login's answers are not taken for commands",
         with({"> AUTH LOGIN", "< 334 VXNlcm5hbWU6", "> REFUQQ==", "< 535 no"}), false, u"535 no"_s},
        {"a refusal at the greeting", {"< 554 no service here"}, false, u"554 no service here"_s},
        {"a reply cut off in the middle of its lines", with({"> MAIL FROM:<a@b>", "< 550-5.7.1 this goes"}),
         false, u"250-mail.example.test 250 AUTH PLAIN LOGIN"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SmtpTranscript t = exchange(c.steps);
        EXPECT_EQ(t.refused_for_good(), c.refused);
        EXPECT_EQ(t.last_reply(), c.reply);
    }
}

} // namespace
