/*
 * Layers the link addresses: the build's values, then the settings file, then the environment. The
 * table kSettings ties each setting's name in the file to its variable, its field and its
 * permitted schemes. Both the file and the environment go through take(), which stores a value
 * only when fits() accepts it and otherwise records a problem, so a refused value leaves the
 * earlier layer's in force.
 */
#include "desktop/link_settings_source.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// `field` is a pointer to member, so that take() can write the right field without a case for each
// setting.
struct Setting {
    QString name;
    QString variable;
    QString LinkSettings::*field;
    QStringList schemes;
};

// The file reader and the environment loop both go by this table: a setting without a row is
// unknown to them.
const Setting kSettings[] = {
    {u"telefon_adresi"_s, u"VADE_TELEFON_ADRESI"_s, &LinkSettings::telefon_adresi, {u"tel"_s}},
    {u"mail_adresi"_s, u"VADE_MAIL_ADRESI"_s, &LinkSettings::mail_adresi, {u"mailto"_s}},
    {u"websitesi_adresi"_s,
     u"VADE_WEBSITESI_ADRESI"_s,
     &LinkSettings::websitesi_adresi,
     {u"https"_s, u"http"_s}},
    {u"whatsapp_adresi"_s,
     u"VADE_WHATSAPP_ADRESI"_s,
     &LinkSettings::whatsapp_adresi,
     {u"https"_s, u"http"_s}},
    {u"guncelleme_adresi"_s,
     u"VADE_GUNCELLEME_ADRESI"_s,
     &LinkSettings::guncelleme_adresi,
     {u"https"_s, u"http"_s}},
};

// Only a dialler, mail or web address is handed to the system: a file or program address would make the
// contact buttons open whatever it named.
bool fits(const Setting& setting, const QString& value) {
    if (value.isEmpty())
        return true; // the action opens nothing
    // "tel://" is not a URL with a host: the number is checked as it stands.
    static const QRegularExpression telephone(u"^tel:(//)?\\+?[0-9][0-9 ()./-]*$"_s);
    // At least one digit must follow the prefix and the optional plus sign, so "tel:" alone is
    // refused, as is a number with letters.
    if (setting.schemes == QStringList{u"tel"_s})
        return telephone.match(value).hasMatch();
    const QUrl url(value, QUrl::StrictMode);
    // QUrl gives the scheme in lower case, so "HTTPS" fits as well.
    if (!url.isValid() || !setting.schemes.contains(url.scheme()))
        return false;
    const bool web = url.scheme().startsWith(u"http"_s);
    // A web address needs a host, while a mail address has none and keeps its recipient in the
    // path: "https:" and "mailto:" alone are both refused.
    return web ? !url.host().isEmpty() : !url.path().isEmpty();
}

void take(LinkSettings& settings, const Setting& setting, const QString& value, const QString& where,
          QStringList& problems) {
    // Member access binds tighter than `.*`, so this reads as settings.*(setting.field).
    if (fits(setting, value))
        settings.*setting.field = value;
    else
        problems.append(where + u": "_s + setting.name + u" must be a "_s + setting.schemes.join(u" or "_s) +
                        u" address, not \""_s + value + u"\""_s);
}

const Setting* find(const QString& name) {
    for (const Setting& setting : kSettings)
        if (setting.name == name)
            return &setting;
    return nullptr;
}

void read_file(LinkSettings& settings, const QString& path, QStringList& problems) {
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problems.append(path + u": "_s + file.errorString());
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Lines are counted from 1 in the messages, as editors show them.
        const QString where = path + u":"_s + QString::number(i + 1);
        // Only the first '=' divides the line, so a value may contain more: "name = x?a=b" gives
        // the value "x?a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            problems.append(where + u": not a line of the form name = value"_s);
            continue;
        }
        const QString name = line.left(equals).trimmed();
        // A name given twice is taken twice, so the last line that fits wins.
        if (const Setting* setting = find(name))
            take(settings, *setting, line.mid(equals + 1).trimmed(), where, problems);
        else
            problems.append(where + u": unknown setting "_s + name);
    }
}

} // namespace

LinkSettings built_in_link_settings() {
    // The values go by position: their order must match the one LinkSettings expects.
    return LinkSettings{
        QStringLiteral(VADE_TELEFON_ADRESI),    QStringLiteral(VADE_MAIL_ADRESI),
        QStringLiteral(VADE_WEBSITESI_ADRESI),  QStringLiteral(VADE_WHATSAPP_ADRESI),
        QStringLiteral(VADE_GUNCELLEME_ADRESI),
    };
}

QString link_settings_file() {
    // The folder depends on the application's name, so that must be set before this is called, as
    // main() does.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/links.conf"_s;
}

LinkSettings resolve_link_settings(LinkSettings settings, const QString& file,
                                   const QProcessEnvironment& environment, QStringList& problems) {
    read_file(settings, file, problems);
    // contains() tells a variable set to nothing, which clears the address, from one that is not
    // set, which leaves it alone.
    for (const Setting& setting : kSettings)
        if (environment.contains(setting.variable))
            take(settings, setting, environment.value(setting.variable), setting.variable, problems);
    return settings;
}
