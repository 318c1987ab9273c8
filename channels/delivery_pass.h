#pragma once

#include "channels/channel_settings.h"
#include "channels/curl_send.h"
#include "channels/delivery_ledger.h"
#include "channels/reminder_messages.h"
#include "channels/secret_store.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

namespace channels {

// What became of one reminder on one channel: the answer names what it was for.
struct Outcome {
    Channel channel = Channel::Mail;
    std::int32_t reminder_id = 0;
    QString fire_key;
    bool sent = false;
    bool refused = false; // for good: not tried again until the channel's settings change
    QString error;
};

// A channel whose server refuses its reminders for good, and what it said.
struct Refusal {
    Channel channel = Channel::Mail;
    QString reply;
};

struct PassReport {
    std::vector<Outcome> outcomes;
    std::vector<DeliveryLedger::Late> late; // after this pass
    std::vector<Refusal> refused;           // after this pass, under the settings it used
    QStringList problems;                   // the store or the settings could not be used
};

// The names under which the channels' secrets are kept.
inline const QString kMailPassword = QStringLiteral("mail.password");
inline const QString kHookToken = QStringLiteral("hook.token");

// Sends every reminder of the data folder's store that is due on a channel that is on, each once,
// and tries again those whose wait is over. Blocks while sending.
PassReport deliver_due(const QString& folder, const ChannelSettings& settings, SecretVault& secrets,
                       const MessageTexts& texts, const QDateTime& now);

// Sends the test message on one channel, whether it is on or not; nothing is recorded.
SendResult send_test(Channel channel, const ChannelSettings& settings, SecretVault& secrets,
                     const MessageTexts& texts, const QDateTime& now);

} // namespace channels
