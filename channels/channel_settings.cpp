/*
 * Reads, writes and checks the channel settings, kept as lines of "name = value". Reading starts
 * from the defaults and passes each line to apply, which sets one field or refuses the line;
 * writing puts out the full set of names in a fixed order. A name written here must be one that
 * apply knows, or it comes back as a problem. Neither reading nor writing calls check, so a caller
 * that needs a usable channel has to ask it separately.
 */
#include "channels/channel_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace channels {

QString channel_key(Channel channel) {
    return channel == Channel::Mail ? u"mail"_s : u"hook"_s;
}

QString settings_mark(Channel channel, const ChannelSettings& settings) {
    const MailChannel& m = settings.mail;
    const HookChannel& h = settings.hook;
    // Switching the channel off and on leaves the mark as it was, since the on switch is not among
    // the parts. Adding or moving a part changes the mark even for unchanged settings, and sends
    // refused before would then be tried again.
    const QStringList parts = channel == Channel::Mail
                                  ? QStringList{m.host,
                                                QString::number(m.port),
                                                QString::number(static_cast<int>(m.security)),
                                                m.user,
                                                m.from,
                                                m.to,
                                                m.ca_file,
                                                QString::number(m.timeout_s)}
                                  : QStringList{h.url, QString::number(static_cast<int>(h.format)),
                                                h.token_header, h.ca_file, QString::number(h.timeout_s)};
    // Hashed, so that reminders.db holds no copy of the addresses.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The separator keeps neighbouring fields apart: user "ab" with from "c" and user "a" with
    // from "bc" would otherwise give the same mark.
    hash.addData(
        (parts.join(QChar(0x1F)) + QChar(0x1F) + (settings.digest ? u"digest"_s : u"each"_s)).toUtf8());
    // 32 hex digits are the first 16 of the hash's 32 bytes.
    return QString::fromLatin1(hash.result().toHex().left(32));
}

namespace {

// Takes exactly "on" or "off", in lower case; with anything else out keeps its value, so the
// default stands.
bool read_switch(const QString& value, bool& out) {
    if (value == u"on")
        out = true;
    else if (value == u"off")
        out = false;
    else
        return false;
    return true;
}

// Both bounds are allowed. A port of 65535 is taken, while 65536 or "465x" returns false and
// leaves out as it was.
bool read_number(const QString& value, int low, int high, int& out) {
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < low || n > high)
        return false;
    out = n;
    return true;
}

// One "name = value" line; false when the name is unknown or the value of the wrong form.
bool apply(ChannelSettings& s, const QString& name, const QString& value) {
    MailChannel& m = s.mail;
    HookChannel& h = s.hook;
    if (name == u"mail")
        return read_switch(value, m.on);
    if (name == u"hook")
        return read_switch(value, h.on);
    if (name == u"digest")
        return read_switch(value, s.digest);
    if (name == u"mail.port")
        return read_number(value, 1, 65535, m.port);
    if (name == u"mail.timeout")
        return read_number(value, 1, 600, m.timeout_s);
    if (name == u"hook.timeout")
        return read_number(value, 1, 600, h.timeout_s);
    if (name == u"mail.security") {
        if (value != u"tls" && value != u"starttls")
            return false;
        m.security = value == u"tls" ? MailSecurity::Tls : MailSecurity::StartTls;
        return true;
    }
    if (name == u"hook.format") {
        if (value != u"json" && value != u"text")
            return false;
        h.format = value == u"json" ? HookFormat::Json : HookFormat::Text;
        return true;
    }
    // The two arrays go by the same index, so a new text setting needs its entry at the same place
    // in both.
    QString* const texts[] = {&m.host,    &m.user, &m.from,         &m.to,
                              &m.ca_file, &h.url,  &h.token_header, &h.ca_file};
    const QStringView names[] = {u"mail.server",  u"mail.user", u"mail.from",         u"mail.to",
                                 u"mail.ca_file", u"hook.url",  u"hook.token_header", u"hook.ca_file"};
    for (std::size_t k = 0; k < std::size(names); ++k)
        if (name == names[k]) {
            *texts[k] = value;
            return true;
        }
    return false;
}

QString path_in(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(ChannelSettings::kFileName));
}

// A value that holds a line break would start a line of its own when read back.
QString one_line(const QString& value) {
    QString v = value;
    v.replace(u'\n', u' ').replace(u'\r', u' ');
    return v.trimmed();
}

} // namespace

ChannelSettings read_channel_settings(const QString& folder, QStringList& problems) {
    ChannelSettings settings;
    QFile file(path_in(folder));
    // Having no file is no problem to report: the defaults stand, with both channels off.
    if (!file.exists())
        return settings;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problems << u"%1: %2"_s.arg(QString::fromLatin1(ChannelSettings::kFileName), file.errorString());
        return settings;
    }
    QTextStream in(&file);
    // Blank and comment lines are counted too, so the number in a problem is the one an editor
    // shows.
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Only the first equals sign splits the line, so a value may hold more: "hook.url = x?a=b"
        // gives the value "x?a=b". A line that begins with one has no name and is refused.
        const qsizetype equals = line.indexOf(u'=');
        const bool read =
            equals > 0 && apply(settings, line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        // Named by its number and setting only: a value may be a secret typed in the wrong place.
        if (!read)
            problems << u"%1, line %2: not understood%3"_s
                            .arg(QString::fromLatin1(ChannelSettings::kFileName))
                            .arg(number)
                            .arg(equals > 0 ? u": "_s + line.left(equals).trimmed() : QString());
    }
    return settings;
}

bool write_channel_settings(const QString& folder, const ChannelSettings& s, QString& error) {
    auto on_off = [](bool on) { return on ? u"on"_s : u"off"_s; };
    QString text = u"# Where Vade sends its reminders besides the desktop. Passwords and tokens are kept in\n"
                   u"# the keyring, or in channel-secrets when no keyring runs; never here.\n"_s;
    const std::pair<QString, QString> lines[] = {
        {u"mail"_s, on_off(s.mail.on)},
        {u"mail.server"_s, one_line(s.mail.host)},
        {u"mail.port"_s, QString::number(s.mail.port)},
        {u"mail.security"_s, s.mail.security == MailSecurity::Tls ? u"tls"_s : u"starttls"_s},
        {u"mail.user"_s, one_line(s.mail.user)},
        {u"mail.from"_s, one_line(s.mail.from)},
        {u"mail.to"_s, one_line(s.mail.to)},
        {u"mail.ca_file"_s, one_line(s.mail.ca_file)},
        {u"mail.timeout"_s, QString::number(s.mail.timeout_s)},
        {u"hook"_s, on_off(s.hook.on)},
        {u"hook.url"_s, one_line(s.hook.url)},
        {u"hook.format"_s, s.hook.format == HookFormat::Json ? u"json"_s : u"text"_s},
        {u"hook.token_header"_s, one_line(s.hook.token_header)},
        {u"hook.ca_file"_s, one_line(s.hook.ca_file)},
        {u"hook.timeout"_s, QString::number(s.hook.timeout_s)},
        {u"digest"_s, on_off(s.digest)},
    };
    for (const auto& [name, value] : lines)
        text += name + u" = "_s + value + u'\n';
    QSaveFile file(path_in(folder));
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure in
    // these steps leaves the old settings whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    QFile::setPermissions(path_in(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

namespace {

// An address the mail is sent from or to: something before and after one @, no spaces or brackets
// that would break the header it goes into.
bool mail_address(const QString& a) {
    // indexOf gives -1 without an @, so the test for 0 or less covers both a missing and a leading
    // one; a different last index means there is a second.
    const qsizetype at = a.indexOf(u'@');
    if (at <= 0 || at != a.lastIndexOf(u'@') || at == a.size() - 1)
        return false;
    for (QChar c : a)
        if (c.isSpace() || c == u'<' || c == u'>' || c == u',' || c == u'"')
            return false;
    return true;
}

} // namespace

// A channel that is off is not looked at, so half-filled settings can be saved with it. Mail is
// looked at first, and of two faults only the mail one is returned.
SettingsFault check(const ChannelSettings& s) {
    if (s.mail.on && (s.mail.host.trimmed().isEmpty() || s.mail.host.contains(u'/') ||
                      !mail_address(s.mail.from) || !mail_address(s.mail.to)))
        return SettingsFault::MailIncomplete;
    if (s.hook.on) {
        const QUrl url(s.hook.url, QUrl::StrictMode);
        // Takes only https with a host, and no user name or password inside the address, which
        // would otherwise end up in the settings file.
        if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty())
            return SettingsFault::HookAddress;
    }
    return SettingsFault::None;
}

} // namespace channels
