#pragma once

#include <QString>
#include <QStringList>

// Where reminders go besides the desktop: the user's own mail server and a web hook. Kept in
// "channels.conf" in the data folder, beside the records, so that a machine that runs
// `vade --deliver-due` on a synced copy of the folder sends the same way. Secrets are never here.
namespace channels {

enum class Channel { Mail, Hook };
// The fixed name of a channel, as the delivery ledger and the secret store know it.
QString channel_key(Channel channel);

enum class MailSecurity { Tls, StartTls };
enum class HookFormat { Json, Text };

struct MailChannel {
    bool on = false;
    QString host;
    int port = 465;
    MailSecurity security = MailSecurity::Tls;
    QString user; // empty: the server takes mail without a login
    QString from;
    QString to;
    QString ca_file; // a certificate authority to trust besides the system's (a server of one's own)
    int timeout_s = 60;
};

struct HookChannel {
    bool on = false;
    QString url;
    HookFormat format = HookFormat::Json;
    QString token_header; // empty: no token is sent
    QString ca_file;
    int timeout_s = 30;
};

struct ChannelSettings {
    static constexpr const char* kFileName = "channels.conf";

    MailChannel mail;
    HookChannel hook;
    bool digest = false; // one message a day listing everything due, per channel
};

// What the file holds; each line it cannot read goes into `problems` and changes nothing.
ChannelSettings read_channel_settings(const QString& folder, QStringList& problems);
// Writes the whole file at once (private to the user); false with `error` when it cannot.
bool write_channel_settings(const QString& folder, const ChannelSettings& settings, QString& error);

// A mark of everything in the settings that decides how a channel sends (its own settings and the
// digest switch, never a secret): a send the server refused for good is not tried again while the
// mark stays the same.
QString settings_mark(Channel channel, const ChannelSettings& settings);

// What keeps a channel that is on from being used; empty when nothing does.
enum class SettingsFault { None, MailIncomplete, HookAddress };
SettingsFault check(const ChannelSettings& settings);

} // namespace channels
