#include "channels/server_reply.h"

using namespace Qt::StringLiterals;

namespace channels {

namespace {

// A reply longer than this is cut before it is read: nothing past it could be shown.
constexpr qsizetype kRawReplyBytes = 4 * kReplyLength;

bool direction_control(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void append_bounded(QByteArray& to, QByteArrayView bytes) {
    to.append(bytes.first(std::min(bytes.size(), std::max<qsizetype>(0, kRawReplyBytes - to.size()))));
}

// A reply code of 5xx: the server will not do it, however often it is asked.
bool permanent(QByteArrayView line) {
    return line.size() >= 3 && line[0] == '5' && line[1] >= '0' && line[1] <= '9' && line[2] >= '0' &&
           line[2] <= '9' && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

bool is_verb(QByteArrayView word) {
    for (const char* known :
         {"HELO", "EHLO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "RSET", "NOOP", "QUIT", "VRFY"})
        if (word.compare(QByteArrayView(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString reply_text(QByteArrayView raw) {
    const QString decoded = QString::fromUtf8(raw.first(std::min(raw.size(), kRawReplyBytes)));
    QString out;
    out.reserve(std::min(decoded.size(), kReplyLength + 1));
    for (const QChar c : decoded) {
        if (direction_control(c.unicode()))
            continue;
        const bool blank = c.isSpace() || c.category() == QChar::Other_Control;
        if (blank) {
            if (!out.isEmpty() && !out.endsWith(u' '))
                out.append(u' ');
            continue;
        }
        out.append(c);
    }
    out = out.trimmed();
    if (out.size() <= kReplyLength)
        return out;
    qsizetype cut = kReplyLength - 1;
    if (out.at(cut).isLowSurrogate())
        --cut;
    return out.left(cut) + u"…"_s;
}

void SmtpTranscript::sent(QByteArrayView lines) {
    QByteArrayView command = lines;
    if (const qsizetype end = command.indexOf('\n'); end >= 0)
        command = command.first(end);
    if (const qsizetype blank = command.indexOf(' '); blank >= 0)
        command = command.first(blank);
    if (const qsizetype colon = command.indexOf(':'); colon >= 0)
        command = command.first(colon);
    command = command.trimmed();
    // A line that is no command word is a login's answer: it is not kept.
    verb_ = is_verb(command) ? command.toByteArray().toUpper() : QByteArray("?");
}

void SmtpTranscript::received(QByteArrayView lines) {
    for (const char c : lines) {
        if (c == '\n')
            end_line();
        else if (c != '\r' && line_.size() < kRawReplyBytes)
            line_.append(c);
    }
}

void SmtpTranscript::end_line() {
    if (reply_done_)
        reply_.clear();
    if (!reply_.isEmpty())
        append_bounded(reply_, "\n");
    append_bounded(reply_, line_);
    // "250-" goes on to another line of the same reply; "250 " or "250" alone ends it.
    reply_done_ = line_.size() < 4 || line_.at(3) != '-';
    line_.clear();
    if (!reply_done_)
        return;
    last_ = reply_;
    // The first refusal counts: libcurl may say QUIT after it, and that is answered too.
    if (refusal_.isEmpty() && (verb_ == "MAIL" || verb_ == "RCPT" || verb_ == "DATA") &&
        permanent(last_line()))
        refusal_ = reply_;
}

QByteArrayView SmtpTranscript::last_line() const {
    return QByteArrayView(reply_).sliced(reply_.lastIndexOf('\n') + 1);
}

bool SmtpTranscript::refused_for_good() const {
    return !refusal_.isEmpty();
}

QString SmtpTranscript::last_reply() const {
    return reply_text(refusal_.isEmpty() ? last_ : refusal_);
}

} // namespace channels
