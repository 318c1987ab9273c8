#include "names/domain_forms.h"

#include "names/lookalike.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMaxLabel = 63;
constexpr qsizetype kMaxName = 253;

bool is_ldh_label(QStringView label) {
    if (label.isEmpty() || label.size() > kMaxLabel || label.front() == u'-' || label.back() == u'-')
        return false;
    for (const QChar c : label) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'))
            return false;
    }
    return true;
}

} // namespace

QString ascii_form(const QString& name) {
    if (name.isEmpty() || name.contains(QChar(0x0130)))
        return {};
    const QString ascii = QString::fromLatin1(QUrl::toAce(name));
    if (ascii.isEmpty() || ascii.size() > kMaxName)
        return {};
    for (QStringView label : QStringView(ascii).split(u'.')) {
        if (!is_ldh_label(label))
            return {};
    }
    return ascii;
}

QString shown_form(const QString& name) {
    if (!name.contains(u"xn--"_s, Qt::CaseInsensitive))
        return name;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return name;
    }
    const QString shown = QUrl::fromAce(name.toLatin1(), QUrl::IgnoreIDNWhitelist);
    if (shown.isEmpty())
        return name;
    for (const QString& label : shown.split(u'.')) {
        if (looks_deceptive(label))
            return name;
    }
    return shown;
}
