/*
 * Puts certificate rows into the interface language, at length for the detail panel and as a short
 * mark for a record's row. Both take the judgement and the day count from the certificate rules
 * and fetch their words through `line`. The panel text describes each row in turn, while the mark
 * lets an ended certificate outrank the one that ends next.
 */
#include "watch/certificate_words.h"

#include "shell/watch_lines.h"
#include "watch/certificate_rules.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace watch {
namespace {

// The names a certificate covers, the first few: a certificate may list hundreds.
constexpr qsizetype kShownNames = 5;

QString shown_date(qint64 seconds, const Moment& now, const DisplayedValues& gosterim) {
    return gosterim.date(wall_date(seconds, now));
}

} // namespace

QString certificates_text(const std::vector<SertifikaKaydi>& rows, const QDateTime& local_now,
                          const LineOf& line, const DisplayedValues& gosterim) {
    const Moment now = moment_of(local_now);
    using namespace watch_lines;
    const qint64 seconds = now.seconds;
    QStringList out;
    for (const SertifikaKaydi& k : rows) {
        if (rows.size() > 1)
            out.append(line(kHostHeading).arg(u"%1:%2"_s.arg(k.host).arg(k.port)));
        switch (problem(k, seconds)) {
        case CertificateProblem::NotChecked:
            out.append(line(kNotChecked));
            // Goes on to the next row, past the line with the check date: `denendi` is still 0 for
            // a row never tried.
            continue;
        case CertificateProblem::Unreachable:
            out.append(line(kUnreachable));
            break;
        case CertificateProblem::NoCertificate:
            out.append(line(kNoCertificate));
            break;
        default: {
            // Every fault it has, not only the gravest: a name that does not match may also be untrusted.
            const int before = static_cast<int>(out.size());
            // `problem` stops at the first fault, so the fields are tested again here; an ended
            // certificate with a wrong name gets both lines.
            if (k.bitis <= seconds)
                out.append(line(kExpired));
            if (!k.ad_uyuyor)
                out.append(line(kWrongName));
            if (!k.guvenilir)
                out.append(line(kUntrusted));
            // No line was added since `before` was taken, so no fault was found.
            if (out.size() == before)
                out.append(line(kValid));
            out.append(
                line(kValidUntil).arg(shown_date(k.bitis, now, gosterim)).arg(certificate_days(k, now)));
            if (!k.veren.isEmpty())
                out.append(line(kIssuedBy).arg(k.veren));
            QStringList names = k.adlar.split(u'\n', Qt::SkipEmptyParts);
            if (!names.isEmpty()) {
                const bool more = names.size() > kShownNames;
                names = names.mid(0, kShownNames);
                out.append(line(kCovers).arg(names.join(u", "_s) + (more ? u", …"_s : QString())));
            }
            if (!k.sunan.isEmpty() && k.sunan != k.host)
                out.append(line(kServedUnder).arg(k.sunan));
        }
        }
        out.append(line(kCheckedOn).arg(shown_date(k.denendi, now, gosterim)));
    }
    return out.join(u'\n');
}

QString row_mark(const hizmetTablosu& kayit, const std::vector<SertifikaKaydi>& rows, const Moment& now,
                 const LineOf& line) {
    const qint64 seconds = now.seconds;
    // Looked for first because `nearest` passes over ended certificates and would report only the
    // next one.
    for (const SertifikaKaydi& k : rows)
        if (k.sonuc == SertifikaKaydi::Sunuldu && k.bitis <= seconds)
            return line(watch_lines::kExpired);
    const auto first = nearest(rows, seconds);
    if (!first)
        return {};
    const int days = certificate_days(*first, now);
    // With 12 days left, a record with 200 days gets the mark and one with 12 or 10 does not. A
    // record whose own count is below 1 gets it regardless.
    return days < kayit.kalangunsayisi || kayit.kalangunsayisi < 1 ? line(watch_lines::kRowDays).arg(days)
                                                                   : QString();
}

} // namespace watch
