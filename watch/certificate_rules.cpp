/*
 * Works out certificate facts from rows and a fixed moment, without reading a clock itself. A
 * probe's answer becomes a row through `applied`; `certificates_of` gathers the rows of one
 * record, and `nearest` picks the one whose end drives the reminders. Dates and day counts all go
 * through `wall_date`, so the panel's words and the reminders agree on the day a certificate ends.
 * An end equal to the present second counts as ended throughout.
 */
#include "watch/certificate_rules.h"

#include "names/domain_forms.h"
#include "tracking/reminder_plan.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace watch {

Moment moment_of(const QDateTime& now) {
    Moment m;
    m.seconds = now.toSecsSinceEpoch();
    m.today = now.date();
    m.time = now.time();
    m.offset = now.offsetFromUtc();
    // Left invalid for a local time, which `certificate_reminders` takes as the cue to build its
    // times in the device's own zone.
    if (now.timeSpec() == Qt::TimeZone)
        m.zone = now.timeZone();
    return m;
}

// Adding the offset and reading the sum as UTC gives the wall date without asking the system for a
// zone. With an offset of 10800, an end at 22:30 UTC reads as 01:30 and falls on the next day.
QDate wall_date(qint64 seconds, const Moment& now) {
    return QDateTime::fromSecsSinceEpoch(seconds + now.offset, Qt::UTC).date();
}

CertificateProblem problem(const SertifikaKaydi& k, qint64 now) {
    // These outcomes must return first: `applied` stores 0 as the end of a failed check, which
    // would otherwise read as expired.
    switch (k.sonuc) {
    case SertifikaKaydi::Denenmedi:
        return CertificateProblem::NotChecked;
    case SertifikaKaydi::Ulasilamadi:
        return CertificateProblem::Unreachable;
    case SertifikaKaydi::Sertifikasiz:
        return CertificateProblem::NoCertificate;
    default:
        break;
    }
    if (k.bitis <= now)
        return CertificateProblem::Expired;
    if (!k.ad_uyuyor)
        return CertificateProblem::WrongName;
    if (!k.guvenilir)
        return CertificateProblem::Untrusted;
    return CertificateProblem::None;
}

int certificate_days(const SertifikaKaydi& k, const Moment& now) {
    if (k.bitis <= now.seconds)
        return 0;
    // Calendar days, not spans of 24 hours: at 23:00, an end at 00:30 tomorrow gives 1. An end
    // later today gives 0, so 0 alone does not mean that it has ended.
    return static_cast<int>(now.today.daysTo(wall_date(k.bitis, now)));
}

bool check_due(const SertifikaKaydi& k, qint64 now) {
    return k.denendi == 0 || now - k.denendi >= kCheckEvery;
}

std::vector<SertifikaKaydi> certificates_of(const hizmetTablosu& kayit,
                                            const std::vector<SertifikaKaydi>& all) {
    std::vector<SertifikaKaydi> out;
    // This unchecked row holds the first place until a kept one replaces it, so the result is
    // never empty and `out.front()` is valid below.
    SertifikaKaydi own;
    own.ID = kayit.ID;
    own.domain = kayit.domain;
    own.host = kayit.domain;
    own.port = kHttpsPort;
    out.push_back(own);
    for (const SertifikaKaydi& k : all) {
        // Rows of a record that had this ID before under another name belong to no record.
        if (k.ID != kayit.ID || k.domain != kayit.domain)
            continue;
        if (!k.ek && k.host == kayit.domain && k.port == kHttpsPort)
            out.front() = k;
        else if (k.ek)
            out.push_back(k);
    }
    return out;
}

RowsById by_record(const std::vector<SertifikaKaydi>& rows) {
    RowsById out;
    for (const SertifikaKaydi& k : rows)
        out[k.ID].push_back(k);
    return out;
}

std::optional<SertifikaKaydi> nearest(const std::vector<SertifikaKaydi>& certificates, qint64 now) {
    std::optional<SertifikaKaydi> out;
    // The strict comparison keeps the earlier row when two end at the same second.
    for (const SertifikaKaydi& k : certificates)
        if (k.sonuc == SertifikaKaydi::Sunuldu && k.bitis > now && (!out || k.bitis < out->bitis))
            out = k;
    return out;
}

SertifikaKaydi applied(SertifikaKaydi k, const QString& host, const platform::CertificateAnswer& answer,
                       qint64 now) {
    using Outcome = platform::CertificateAnswer::Outcome;
    // Set whatever the outcome, so a failed check also waits a full day before `check_due` asks
    // for another.
    k.denendi = now;
    k.sunan = host;
    k.sonuc = answer.outcome == Outcome::Served          ? SertifikaKaydi::Sunuldu
              : answer.outcome == Outcome::NoCertificate ? SertifikaKaydi::Sertifikasiz
                                                         : SertifikaKaydi::Ulasilamadi;
    const bool served = answer.outcome == Outcome::Served;
    // A failed check drops the end date known before, so `nearest` no longer finds this row.
    k.bitis = served ? answer.expires.toSecsSinceEpoch() : 0;
    k.veren = served ? answer.issuer.simplified().left(200) : QString();
    QStringList names;
    // `simplified` turns a line break inside a name into a space, which keeps the line break free
    // to separate names in `adlar`.
    for (const QString& name : answer.names)
        if (names.size() < 50)
            names.append(name.simplified().left(253));
    k.adlar = served ? names.join(u'\n') : QString();
    k.guvenilir = served && answer.trusted;
    k.ad_uyuyor = served && answer.name_matches;
    return k;
}

std::optional<std::pair<QString, int>> host_and_port(const QString& typed) {
    static const QRegularExpression form(
        uR"(^((?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?)(?::(\d{1,5}))?$)"_s);
    const QString text = typed.trimmed().toLower();
    const QRegularExpressionMatch m = form.match(text);
    // 253 characters for the name and six for a colon with five digits.
    if (!m.hasMatch() || text.size() > 253 + 6)
        return std::nullopt;
    // At most five digits were captured, so the conversion cannot overflow; 99999 gets this far
    // and fails the range check.
    const int port = m.captured(2).isEmpty() ? kHttpsPort : m.captured(2).toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return std::pair{m.captured(1), port};
}

std::vector<platform::Notification> certificate_reminders(int ID, const QString& name, qint64 bitis,
                                                          const Moment& now, const CertificateTexts& texts) {
    std::vector<platform::Notification> out;
    const QDate last = wall_date(bitis, now);
    for (int slot = 1; slot <= kCertificateSlots; ++slot) {
        const std::optional<std::int32_t> id = reminders::sertifika_kimligi(ID, slot);
        if (!id)
            break;
        // As the wall clock shows it, the way every reminder is kept.
        const QDate day = last.addDays(-kCertificateLeadDays[slot - 1]);
        // For an end on 20 June, reminders at 10:00 and a present of 13 June 10:00, the slot of 14
        // days is past and that of 7 days is due this very minute, so both are skipped; 17 and 19
        // June remain.
        if (day < now.today || (day == now.today && texts.time_of_day <= now.time))
            continue;
        platform::Notification n;
        n.id = *id;
        n.fire_time = now.zone.isValid() ? QDateTime(day, texts.time_of_day, now.zone)
                                         : QDateTime(day, texts.time_of_day);
        n.title = shown_form(name) + texts.title_suffix;
        n.text = texts.bodies[slot - 1];
        out.push_back(std::move(n));
    }
    return out;
}

} // namespace watch
