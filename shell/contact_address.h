#pragma once

#include <QString>

// What the user is shown of a contact address to copy: the number of a telephone link and the address
// of a mail link, without their schemes (which no one types); any other link as it is.
inline QString contact_shown_form(const QString& address) {
    for (const QStringView scheme : {QStringView(u"tel://"), QStringView(u"tel:"), QStringView(u"mailto:")})
        if (address.startsWith(scheme, Qt::CaseInsensitive))
            return address.mid(scheme.size()).trimmed();
    return address.trimmed();
}
