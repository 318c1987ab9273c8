#include "names/registrable_name.h"

#include "names/domain_forms.h"
#include "names/lookalike.h"
#include "names/public_suffix.h"

#include <QStringList>
#include <QUrl>

namespace {

// The host of a text typed as a name or copied from an address bar.
QString host_of(QString text) {
    text = text.trimmed();
    if (const qsizetype scheme = text.indexOf(u"://"); scheme >= 0)
        text = text.mid(scheme + 3);
    for (const QChar end : {u'/', u'?', u'#'}) {
        if (const qsizetype at = text.indexOf(end); at >= 0)
            text.truncate(at);
    }
    if (const qsizetype at = text.lastIndexOf(u'@'); at >= 0)
        text = text.mid(at + 1);
    // A host name holds no colon: what follows one is a port.
    if (const qsizetype colon = text.indexOf(u':'); colon >= 0)
        text.truncate(colon);
    text = text.trimmed();
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// An all-digit last label would make an address, not a name.
bool has_plausible_tld(const QStringList& labels) {
    if (labels.size() < 2)
        return false;
    for (const QChar c : labels.back()) {
        if (!c.isDigit())
            return true;
    }
    return false;
}

} // namespace

NameReading registrable_name(const QString& typed) {
    const QString ascii = ascii_form(host_of(typed));
    const QStringList labels = ascii.split(u'.');
    if (ascii.isEmpty() || !has_plausible_tld(labels))
        return {std::nullopt, NameFault::Invalid};
    for (const QString& label : labels) {
        if (looks_deceptive(QUrl::fromAce(label.toLatin1(), QUrl::IgnoreIDNWhitelist)))
            return {std::nullopt, NameFault::Lookalike};
    }
    // The shortest ending that is no public suffix; its last label was one.
    for (qsizetype first = labels.size() - 1; first >= 0; --first) {
        const QString ending = labels.sliced(first).join(u'.');
        if (!is_public_suffix(ending))
            return {RegistrableName{ending, shown_form(ending)}, NameFault::None};
    }
    return {std::nullopt, NameFault::OnlySuffix};
}

std::optional<SuffixSplit> split_at_suffix(const QString& name) {
    QString plain = name.trimmed();
    if (plain.endsWith(u'.'))
        plain.chop(1);
    const QString ascii = ascii_form(plain);
    const NameReading reading = registrable_name(ascii);
    if (ascii.isEmpty() || !reading.name || reading.name->ascii != ascii)
        return std::nullopt;
    const qsizetype dot = ascii.indexOf(u'.');
    return SuffixSplit{ascii.left(dot), ascii.mid(dot + 1)};
}
