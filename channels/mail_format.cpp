/*
 * Builds a plain-text mail as bytes. mail_bytes joins the headers and the base64 body, taking the
 * date ready made, as mail_date gives it, and passing the subject through header_text. Nothing is
 * kept between calls.
 */
#include "channels/mail_format.h"

#include <QLocale>
#include <QUrl>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace channels {

namespace {

// Control characters count as not plain, so a subject with a line break is encoded and cannot
// start a header line of its own.
bool plain_ascii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// "=?UTF-8?B?" and "?=" take 12 of a word's 75 characters: 63 remain, 45 bytes of base64 input.
constexpr int kWordBytes = 45;

// Whether byte `i` starts a UTF-8 character (and so may begin a word).
bool starts_character(const QByteArray& utf8, qsizetype i) {
    // Continuation bytes look like 10xxxxxx: of "é", C3 A9, only C3 starts a character. The end of
    // the text counts as a start, so the last word may end there.
    return i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
}

QByteArray domain_of(const QString& address) {
    // Without an "@" lastIndexOf gives -1 and the whole text is taken as the domain.
    const QString domain = address.mid(address.lastIndexOf(u'@') + 1);
    return domain.isEmpty() ? QByteArrayLiteral("vade.invalid") : QUrl::toAce(domain);
}

} // namespace

// English names whatever the interface language, and the zone as an offset.
QByteArray mail_date(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    // In minutes; the sign is written apart from the digits, so -12600 seconds become -210 and
    // then "-0330".
    const int offset = local.offsetFromUtc() / 60;
    const QString zone =
        QString(offset < 0 ? u'-' : u'+') + u"%1%2"_s.arg(std::abs(offset) / 60, 2, 10, QChar(u'0'))
                                                .arg(std::abs(offset) % 60, 2, 10, QChar(u'0'));
    return (QLocale::c().toString(local, u"ddd, d MMM yyyy HH:mm:ss "_s) + zone).toLatin1();
}

QByteArray header_text(const QString& text) {
    if (plain_ascii(text))
        return text.toLatin1();
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    for (qsizetype begin = 0; begin < utf8.size();) {
        qsizetype end = std::min<qsizetype>(begin + kWordBytes, utf8.size());
        // Steps back to a character's start: if a two-byte character lies at bytes 44 and 45, the
        // first word ends at 44. At least one byte is always taken, so the loop moves on.
        while (end > begin + 1 && !starts_character(utf8, end))
            --end;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(begin, end - begin).toBase64() + "?=";
        begin = end;
    }
    return out;
}

QByteArray mail_bytes(const MailChannel& mail, const Message& message, const QByteArray& date,
                      const QByteArray& unique) {
    QByteArray body = message.body.toUtf8();
    // Done before encoding, as the line ends inside base64 can no longer be changed.
    body.replace("\n", "\r\n");
    const QByteArray encoded = body.toBase64();
    QByteArray out;
    out += "Date: " + date + "\r\n";
    out += "From: <" + mail.from.toUtf8() + ">\r\n";
    out += "To: <" + mail.to.toUtf8() + ">\r\n";
    out += "Subject: " + header_text(message.subject) + "\r\n";
    out += "Message-ID: <" + unique + "@" + domain_of(mail.from) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    // MIME allows 76 characters a line of base64: 100 characters become lines of 76 and 24.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

} // namespace channels
