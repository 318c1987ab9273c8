#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What a mail server or a web hook said when it would not take a reminder: read from the exchange
// as libcurl reports it, kept as plain text fit to show in the settings panel.
namespace channels {

// At most this many characters of a reply are kept.
inline constexpr qsizetype kReplyLength = 200;

// A server's words as one line of plain text: invalid UTF-8 replaced, line breaks and other
// controls turned to blanks, runs of blanks made one, direction controls dropped, and cut to
// kReplyLength characters (never inside one) with "…" after a cut.
QString reply_text(QByteArrayView raw);

// The SMTP exchange of one send: the commands sent and the replies received, as libcurl hands them
// over. Of a command only its verb is kept, never its argument (a login carries the password).
class SmtpTranscript {
public:
    void sent(QByteArrayView lines);
    void received(QByteArrayView lines);

    // The server answered the sender, a recipient or the message with a 5xx reply: the same send
    // would be refused again, however often it is tried.
    bool refused_for_good() const;
    // The last complete reply, its lines joined, as plain text.
    QString last_reply() const;

private:
    void end_line();
    QByteArrayView last_line() const;

    QByteArray verb_;    // of the last command: MAIL, RCPT, DATA ...
    QByteArray line_;    // the reply line being received
    QByteArray reply_;   // the lines of the reply being received, or of the last one
    QByteArray last_;    // the last complete reply
    QByteArray refusal_; // the first 5xx reply to MAIL, RCPT or DATA
    bool reply_done_ = true;
};

} // namespace channels
