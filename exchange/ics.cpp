#include "exchange/ics.h"

#include "storage/veritabani.h"
#include "tracking/remaining_days.h"
#include "tracking/reminder_plan.h"

#include <QCryptographicHash>
#include <array>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

// Lines longer than 75 octets go on in continuation lines that start with a blank; a UTF-8 sequence
// is never cut.
void put(QByteArray& out, const QString& line) {
    const QByteArray utf8 = line.toUtf8();
    qsizetype start = 0;
    qsizetype limit = 75;
    while (utf8.size() - start > limit) {
        qsizetype cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(utf8.mid(start, cut - start));
        out.append("\r\n ");
        start = cut;
        limit = 74; // the leading blank counts
    }
    out.append(utf8.mid(start));
    out.append("\r\n");
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u';':
            out += u"\\;"_s;
            break;
        case u',':
            out += u"\\,"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\t':
            out += c;
            break;
        default:
            // A text value may hold no other control character (RFC 5545, 3.3.11): a CR, a NUL or
            // an escape code a stored value may carry from before is left out.
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
                out += c;
        }
    }
    return out;
}

QString date_value(QDate d) {
    return d.toString(u"yyyyMMdd"_s);
}

} // namespace

QString event_uid(const hizmetTablosu& record) {
    const QByteArray key =
        (QString::number(record.hizmettur == 1 ? 1 : 2) + u':' + veritabani::ad_anahtari(record.domain))
            .toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) + u"@vade"_s;
}

QByteArray expiry_calendar(const std::vector<hizmetTablosu>& records, const QDateTime& stamp) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(records.size()) * 400);
    put(out, u"BEGIN:VCALENDAR"_s);
    put(out, u"VERSION:2.0"_s);
    put(out, u"PRODID:-//Vade//Expiries//EN"_s);
    put(out, u"CALSCALE:GREGORIAN"_s);
    const QString dtstamp = u"DTSTAMP:"_s + stamp.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    for (const hizmetTablosu& r : records) {
        const std::optional<QDate> expiry = stored_date(r.bittarih);
        if (!expiry)
            continue;
        const QString summary = escaped(r.domain);
        put(out, u"BEGIN:VEVENT"_s);
        put(out, u"UID:"_s + event_uid(r));
        put(out, dtstamp);
        put(out, u"DTSTART;VALUE=DATE:"_s + date_value(*expiry));
        put(out, u"DTEND;VALUE=DATE:"_s + date_value(expiry->addDays(1)));
        put(out, u"SUMMARY:"_s + summary);
        if (!r.register_.isEmpty())
            put(out, u"DESCRIPTION:"_s + escaped(r.register_));
        put(out, u"TRANSP:TRANSPARENT"_s);
        const std::array<int, reminders::kSlots> on = {r.notification1Var, r.notification2Var,
                                                       r.notification3Var, r.notification4Var};
        for (int k = 0; k < reminders::kSlots; ++k) {
            if (on[k] != 1)
                continue;
            // The app reminds at 10:00 on the day `lead` days before the expiry: from the start of
            // the expiry day that is lead - 1 days and 14 hours earlier.
            const int lead = reminders::kLeadDays[k];
            put(out, u"BEGIN:VALARM"_s);
            put(out, u"ACTION:DISPLAY"_s);
            put(out, u"DESCRIPTION:"_s + summary);
            put(out, u"TRIGGER:-P%1DT14H"_s.arg(lead - 1));
            put(out, u"END:VALARM"_s);
        }
        put(out, u"END:VEVENT"_s);
    }
    put(out, u"END:VCALENDAR"_s);
    return out;
}

} // namespace exchange
