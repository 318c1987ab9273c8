/*
 * Runs one delivery pass over the mail and hook channels and writes its outcome to the log.
 * Settings are read first, then secrets and wording are prepared for the pass, and its report is
 * both logged and returned.
 */
#include "desktop/channel_delivery.h"

#include "desktop/keyring_secrets.h"

using namespace Qt::StringLiterals;

channels::PassReport deliver_on_channels(const QString& data_dir, Localizations& texts, int dil,
                                         const QDateTime& now, platform::Log& log) {
    QStringList problems;
    const channels::ChannelSettings settings = channels::read_channel_settings(data_dir, problems);
    for (const QString& problem : problems)
        log.error(problem);
    // With both channels off, the keyring is not even set up and the report is empty.
    if (!settings.mail.on && !settings.hook.on)
        return {};
    // Declared before the vault, which keeps only a pointer to it, so it is destroyed after the
    // vault.
    KeyringSecrets keyring(data_dir);
    channels::SecretVault secrets(&keyring, data_dir);
    const channels::MessageTexts words(
        dil, [&](int n) { return texts.language(dil, n); }, now.date());
    channels::PassReport report = channels::deliver_due(data_dir, settings, secrets, words, now);
    log_report(report, log);
    return report;
}

void log_report(const channels::PassReport& report, platform::Log& log) {
    for (const QString& problem : report.problems)
        log.error(problem);
    // A refused reminder and one that will be retried are both logged as errors; only the wording
    // tells them apart.
    for (const channels::Outcome& o : report.outcomes) {
        const QString what = u"Reminder %1 (%2) "_s.arg(o.reminder_id).arg(o.fire_key);
        if (o.sent)
            log.info(what + u"sent by "_s + channels::channel_key(o.channel));
        else
            log.error(what + u"not sent by "_s + channels::channel_key(o.channel) +
                      (o.refused
                           ? u", refused for good: not tried again until the channel's settings change: "_s
                           : u", tried again later: "_s) +
                      o.error);
    }
}
