#pragma once

#include "channels/channel_settings.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
class Statement;

namespace channels {

// A reminder of the store that is due, whatever made it (a record's expiry, a certificate ...).
struct DueReminder {
    std::int32_t id = 0;
    QString fire_key; // the store's local wall-clock key; a reminder moved to another time is another send
    QString title;
    QString text;
};

// The record of what each channel sent, in reminders.db beside the reminders it is about, so that the
// window and any number of `--deliver-due` runs share it. A send is claimed before it is tried and
// confirmed after: a second process never claims it again, and a crash in between loses the message
// rather than sending it twice. A failed send waits 1 minute, then twice as long each time, up to 6 h.
// A send the server refused for good is not tried again until the channel's settings change.
class DeliveryLedger {
public:
    static constexpr qint64 kFirstRetryS = 60;
    static constexpr qint64 kLongestRetryS = 6 * 3600;
    static constexpr qint64 kLateAfterS = 24 * 3600;

    // Nothing when the folder holds no reminder store yet: the desktop's scheduler makes it, and a file
    // made here first would look damaged to it. Throws DbError when SQLite fails.
    static std::unique_ptr<DeliveryLedger> open(const QString& folder);
    ~DeliveryLedger();
    DeliveryLedger(const DeliveryLedger&) = delete;
    DeliveryLedger& operator=(const DeliveryLedger&) = delete;

    // Remembers when the channel was first seen on (the start of that day): reminders due before it
    // are not sent. A channel seen off is forgotten, so switching it on again starts afresh.
    void follow(Channel channel, bool on, const QDateTime& now);
    // The reminders due for `channel` that it has neither sent, nor is sending, nor waits to retry.
    std::vector<DueReminder> due(Channel channel, const QDateTime& now);
    // Marks the send as begun; false when another process took it or it waits for a retry.
    bool claim(Channel channel, const DueReminder& reminder, const QDateTime& now);
    void confirm(Channel channel, const DueReminder& reminder);
    // The send failed before the server took the message: tried again after the backoff.
    void failed(Channel channel, const DueReminder& reminder, const QDateTime& now, const QString& error);
    // The server refused it for good under the settings `mark` names (see settings_mark): not tried
    // again while they stay as they are. `reply` is what the server said.
    void refused(Channel channel, const DueReminder& reminder, const QString& mark, const QString& reply);
    // The channel's refusals made under other settings than `mark` (under any, when it is empty) are
    // tried again at once.
    void lift_refusals(Channel channel, const QString& mark = {});
    // What the server said at the latest refusal under `mark` of a reminder still held; none when
    // nothing is refused.
    std::optional<QString> refusal(Channel channel, const QString& mark);

    // How many reminders each channel has not sent for a day or more.
    struct Late {
        Channel channel;
        int count = 0;
    };
    std::vector<Late> late(const QDateTime& now);

    // The local day of the last digest sent on a channel, so that a digest goes out once a day.
    QString digest_day(Channel channel);
    void set_digest_day(Channel channel, const QString& day);

    // The wait before try number `tries` + 1.
    static qint64 backoff_s(int tries);

private:
    explicit DeliveryLedger(sqlite3* db);
    sqlite3* db_;
    std::unique_ptr<Statement> follow_, forget_, due_, claim_, confirm_, tries_, fail_, refuse_, lift_,
        refusal_, late_, digest_, set_digest_;
};

} // namespace channels
