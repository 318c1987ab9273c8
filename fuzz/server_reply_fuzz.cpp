// Whatever a mail server or a web hook answers: what is kept of it is one bounded line of plain
// text, and only a 5xx reply to the sender, a recipient or the message is a refusal for good.
#include "channels/server_reply.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void check_shown(const QString& text) {
    require(text.size() <= channels::kReplyLength);
    require(text == text.trimmed());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        require(c.category() != QChar::Other_Control && c != u'\n' && c != u'\r');
        require(c.unicode() != 0x202E && c.unicode() != 0x2066 && c.unicode() != 0x200F);
        require(!c.isHighSurrogate() || (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()));
    }
}

} // namespace

// Each line is a step of an SMTP exchange: "> " a command sent, anything else a reply line received.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check_shown(channels::reply_text(input));
    channels::SmtpTranscript transcript;
    QByteArray last_verb;
    bool refused_after_mail = false;
    for (const QByteArray& step : input.split('\n')) {
        if (step.startsWith("> ")) {
            transcript.sent(step.mid(2) + "\r\n");
            last_verb = step.mid(2).trimmed().left(4).toUpper();
        } else {
            transcript.received(step + "\n");
        }
        // A refusal comes only from a reply given after a command of the mail itself.
        refused_after_mail =
            refused_after_mail || (transcript.refused_for_good() &&
                                   (last_verb == "MAIL" || last_verb == "RCPT" || last_verb == "DATA"));
        require(!transcript.refused_for_good() || refused_after_mail);
    }
    const QString reply = transcript.last_reply();
    check_shown(reply);
    require(!transcript.refused_for_good() || !reply.isEmpty());
    return 0;
}
