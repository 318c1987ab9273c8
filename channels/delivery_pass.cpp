/*
 * Runs one delivery pass over the mail and hook channels, and sends test messages. For each
 * channel deliver_due updates the ledger, takes what is due from it, rewords the notices and hands
 * the list to one_by_one or as_digest. Both claim a reminder before sending it and settle it
 * afterwards, an order that processes sharing the store rely on. One moment and one record index
 * serve the whole pass. send_test goes straight to send and leaves the ledger alone.
 */
#include "channels/delivery_pass.h"

#include "channels/mail_format.h"
#include "storage/db_error.h"
#include "watch/notice_wording.h"

#include <QRandomGenerator>
#include <optional>

using namespace Qt::StringLiterals;

namespace channels {

namespace {

// Four 32-bit words give 16 bytes, so 32 hex characters. The Message-ID is built on them, which is
// why send draws a new part for each mail instead of keeping one for the pass.
QByteArray unique_part() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

// What every message of a pass shares: its moment, and the Date header made of it once.
struct PassMoment {
    explicit PassMoment(const QDateTime& at) : now(at), date(mail_date(at)) {}
    QDateTime now;
    QByteArray date;
};

// The secret is read from the vault at each send and not kept by the pass. A mail is formatted
// into its final bytes here, while the hook gets the message itself, as that already holds the
// text or the JSON.
SendResult send(Channel channel, const ChannelSettings& settings, SecretVault& secrets,
                const Message& message, const PassMoment& moment) {
    QString error;
    if (channel == Channel::Mail) {
        const QString password = secrets.read(kMailPassword, error);
        return send_mail(settings.mail, password,
                         mail_bytes(settings.mail, message, moment.date, unique_part()));
    }
    return post_hook(settings.hook, secrets.read(kHookToken, error), message);
}

// Only a hook set to JSON gets the document; mail takes text whatever the hook's format says.
MessageForm form_of(Channel channel, const ChannelSettings& settings) {
    return channel == Channel::Hook && settings.hook.format == HookFormat::Json ? MessageForm::Json
                                                                                : MessageForm::Text;
}

bool is_on(Channel channel, const ChannelSettings& settings) {
    return channel == Channel::Mail ? settings.mail.on : settings.hook.on;
}

// A channel that is on but cannot be used sends nothing and keeps its start, so that once it is
// mended what came due meanwhile still goes out.
bool usable(Channel channel, const ChannelSettings& settings) {
    // The check looks at both channels' settings, so the other channel is switched off in a copy
    // to have this one judged by itself.
    ChannelSettings alone = settings;
    (channel == Channel::Mail ? alone.hook.on : alone.mail.on) = false;
    return check(alone) == SettingsFault::None;
}

// The records are read once a pass, and only when something is due.
class LazyIndex {
public:
    explicit LazyIndex(const QString& folder) : folder_(folder) {}
    // The pointer leads into index_, which is filled once and then left alone, so it holds as long
    // as this object does; digest items depend on that. If the read throws, index_ stays empty and
    // the next call reads again.
    const RecordFacts* find(std::int32_t id) {
        if (!index_)
            index_ = RecordIndex::read(folder_);
        return index_->find(id);
    }

private:
    QString folder_;
    std::optional<RecordIndex> index_;
};

// Records how one send ended, and reports it.
void settle(Channel channel, DeliveryLedger& ledger, const DueReminder& reminder, const SendResult& result,
            const QString& mark, const QDateTime& now, PassReport& report) {
    // A refusal is stored with the settings' mark, so that a later pass under other settings can
    // lift it. Any other failure is stored with the moment it happened, for the retry.
    if (result.ok)
        ledger.confirm(channel, reminder);
    else if (result.refused)
        ledger.refused(channel, reminder, mark, result.reply);
    else
        ledger.failed(channel, reminder, now, result.error);
    // A refusal carries the server's reply too: error "rejected" with reply "no such user" is
    // reported as "rejected (no such user)".
    const QString error = result.refused ? result.error + u" ("_s + result.reply + u")"_s : result.error;
    report.outcomes.push_back({channel, reminder.id, reminder.fire_key, result.ok, result.refused, error});
}

// Certificate reminders and registry-change notices go out in the messages' language, worded from
// what they refer to, rather than in the words stored when they were scheduled.
void word_notices(const QString& folder, std::vector<DueReminder>& due, const MessageTexts& texts) {
    // The identifiers are gathered first so that one index serves the whole list.
    std::vector<std::int32_t> ids;
    for (const DueReminder& reminder : due)
        ids.push_back(reminder.id);
    const watch::NoticeIndex index = watch::NoticeIndex::read(folder, ids);
    const auto line = [&texts](int n) { return texts.line(n); };
    // A reminder the index has no words for keeps its stored title and text.
    for (DueReminder& reminder : due)
        if (const auto notice = index.words(reminder.id, line, texts.values)) {
            reminder.title = notice->title;
            reminder.text = notice->text;
        }
}

// Each reminder is settled before the next is claimed, so a pass that breaks off leaves at most
// one claim of this loop open.
void one_by_one(Channel channel, DeliveryLedger& ledger, const std::vector<DueReminder>& due,
                const ChannelSettings& settings, SecretVault& secrets, const MessageTexts& texts,
                LazyIndex& records, const PassMoment& moment, PassReport& report) {
    const QString mark = settings_mark(channel, settings);
    for (const DueReminder& reminder : due) {
        if (!ledger.claim(channel, reminder, moment.now))
            continue; // another process has it, or it waits for its retry
        const SendResult result = send(
            channel, settings, secrets,
            reminder_message(reminder, records.find(reminder.id), texts, form_of(channel, settings)), moment);
        settle(channel, ledger, reminder, result, mark, moment.now, report);
    }
}

// Puts all it can claim into one message, at most one successful digest a local day. The one
// result is then settled for each reminder in it.
void as_digest(Channel channel, DeliveryLedger& ledger, const std::vector<DueReminder>& due,
               const ChannelSettings& settings, SecretVault& secrets, const MessageTexts& texts,
               LazyIndex& records, const PassMoment& moment, PassReport& report) {
    const QDateTime& now = moment.now;
    // The day turns at local midnight: at 23:30 UTC in a zone of +01:00 it is already the next
    // day, and a new digest may go.
    const QString today = now.toLocalTime().date().toString(Qt::ISODate);
    if (ledger.digest_day(channel) == today)
        return; // what came due since waits for tomorrow's
    std::vector<DigestItem> items;
    // Only what this pass has claimed goes in, so a reminder held by another process is not sent
    // twice.
    for (const DueReminder& reminder : due)
        if (ledger.claim(channel, reminder, now))
            items.push_back({reminder, records.find(reminder.id)});
    // Otherwise an empty digest would go out, and its success would use up the day.
    if (items.empty())
        return;
    const SendResult result =
        send(channel, settings, secrets, digest_message(items, texts, form_of(channel, settings)), moment);
    const QString mark = settings_mark(channel, settings);
    for (const DigestItem& item : items)
        settle(channel, ledger, item.reminder, result, mark, now, report);
    // The day is marked only after a success, so a failed digest leaves a later pass of the same
    // day free to try again.
    if (result.ok)
        ledger.set_digest_day(channel, today);
}

} // namespace

PassReport deliver_due(const QString& folder, const ChannelSettings& settings, SecretVault& secrets,
                       const MessageTexts& texts, const QDateTime& now) {
    PassReport report;
    // An error of the store ends the pass for both channels, but the outcomes gathered so far stay
    // in the report beside the problem line.
    try {
        const std::unique_ptr<DeliveryLedger> ledger = DeliveryLedger::open(folder);
        // Without a ledger there is nothing to deliver; the report stays empty and names no
        // problem.
        if (!ledger)
            return report;
        LazyIndex records(folder);
        const PassMoment moment(now);
        for (Channel channel : {Channel::Mail, Channel::Hook}) {
            const bool on = is_on(channel, settings);
            if (on && !usable(channel, settings)) {
                report.problems << u"The %1 channel is incomplete: nothing is sent on it"_s.arg(
                    channel_key(channel));
                continue;
            }
            // Called for a channel that is off as well, so the ledger learns of it before the loop
            // moves on. An incomplete channel must have been skipped by now.
            ledger->follow(channel, on, now);
            if (!on)
                continue;
            const QString mark = settings_mark(channel, settings);
            ledger->lift_refusals(channel, mark); // what was refused under other settings is tried anew
            // Read after the refusals are lifted, so that those reminders can go out in this same
            // pass. The list is a copy that word_notices may rewrite before either sender sees it.
            std::vector<DueReminder> due = ledger->due(channel, now);
            if (!due.empty()) {
                word_notices(folder, due, texts);
                (settings.digest ? as_digest : one_by_one)(channel, *ledger, due, settings, secrets, texts,
                                                           records, moment, report);
            }
            // Asked after the sends, so that a refusal met in this pass is reported too.
            if (const auto reply = ledger->refusal(channel, mark))
                report.refused.push_back({channel, *reply});
        }
        report.late = ledger->late(now);
    } catch (const DbError& e) {
        report.problems << u"Reminders not sent: "_s + QString::fromUtf8(e.what());
    }
    return report;
}

// Neither is_on nor usable is asked, so incomplete settings reach send as they are. The temporary
// PassMoment lives until send returns.
SendResult send_test(Channel channel, const ChannelSettings& settings, SecretVault& secrets,
                     const MessageTexts& texts, const QDateTime& now) {
    return send(channel, settings, secrets, test_message(texts, form_of(channel, settings)), PassMoment(now));
}

} // namespace channels
