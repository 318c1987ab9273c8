#pragma once

#include "channels/channel_settings.h"
#include "channels/reminder_messages.h"

#include <QByteArray>
#include <QString>

// The two ways out, through libcurl. Each call blocks until the server has answered or its timeout
// has passed, so it runs on a worker thread or in a command-line run, never in a frame. Certificates
// are always checked, against the system's authorities or the channel's own.
namespace channels {

struct SendResult {
    bool ok = false;
    QString error; // what went wrong, never a secret
    // The server refused this send for good (an SMTP 5xx to the sender, a recipient or the data; a
    // web hook's 4xx other than 408 and 429): sent again as it stands, it would be refused again.
    bool refused = false;
    QString reply; // what the server said, as plain text (see reply_text)
};

// Sends a whole message (mail_bytes) to the channel's recipient.
SendResult send_mail(const MailChannel& mail, const QString& password, const QByteArray& message);
// POSTs the message as JSON or as its plain text; any 2xx answer is taken.
SendResult post_hook(const HookChannel& hook, const QString& token, const Message& message);

// Whether a header name and value can be sent as they stand (no line breaks, a name of token characters).
bool header_name(const QString& name);

} // namespace channels
