#pragma once

#include "channels/channel_settings.h"
#include "channels/reminder_messages.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace channels {

// A header value in RFC 2047 encoded words when it is not plain ASCII: "=?UTF-8?B?...?=", each word
// at most 75 characters and never cutting a character in two, the words folded onto lines of their own.
QByteArray header_text(const QString& text);

// RFC 5322's date of a moment, "Tue, 17 Mar 2026 10:00:00 +0100": made once a pass, as the local
// time zone is asked of the system each time.
QByteArray mail_date(const QDateTime& moment);

// The whole message as the mail server takes it: headers (Date, From, To, Subject, Message-ID, MIME)
// and the plain-text body in base64, lines ended by CRLF. `unique` makes the Message-ID's left part.
QByteArray mail_bytes(const MailChannel& mail, const Message& message, const QByteArray& date,
                      const QByteArray& unique);

} // namespace channels
