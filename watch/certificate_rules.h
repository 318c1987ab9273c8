#pragma once

#include "platform/certificate_probe.h"
#include "platform/notifications.h"
#include "storage/hizmet_tablosu.h"
#include "storage/sertifika_kaydi.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

// The web certificates of the records: when one is due a check, what an answer means, what is wrong
// with it in plain words, and its reminders. Nothing here knows the screen or the device.
namespace watch {

// A moment as the certificate rules read it: its seconds, and the date and time a wall clock shows
// then with its offset from UTC. Made once for work over many certificates: a local time asks the
// system for its zone at every conversion.
struct Moment {
    qint64 seconds = 0;
    QDate today;
    QTime time;
    int offset = 0; // seconds east of UTC
    QTimeZone zone; // the zone of a time given in one; invalid for the local time
};
Moment moment_of(const QDateTime& now);

inline constexpr int kCertificateSlots = 4;
inline constexpr std::array<int, kCertificateSlots> kCertificateLeadDays = {14, 7, 3, 1};
inline constexpr int kHttpsPort = 443;
// At most this many checks are on their way at once.
inline constexpr int kConcurrentChecks = 8;
// A certificate is checked once a day.
inline constexpr qint64 kCheckEvery = 24 * 60 * 60;

enum class CertificateProblem {
    None,
    NotChecked,
    Unreachable,   // the host cannot be reached
    NoCertificate, // no certificate served
    Expired,
    WrongName, // not valid for this name
    Untrusted, // the chain leads to no trusted root
};

// What is wrong with the certificate at `now` (seconds since 1970 UTC), the gravest first.
CertificateProblem problem(const SertifikaKaydi& k, qint64 now);

// Whole days from `now`'s date to the local date the certificate ends on; 0 once it has ended.
int certificate_days(const SertifikaKaydi& k, const Moment& now);
// The date the wall clock shows at `seconds`, as near `now` as the offset from UTC then says.
QDate wall_date(qint64 seconds, const Moment& now);

// Whether a check of `k` is due at `now`: never checked, or a day ago.
bool check_due(const SertifikaKaydi& k, qint64 now);

// The rows the record's checks are kept in: its own name on 443 first (made when missing), then the
// pairs the user added, from `kept` (rows of this record's ID, or of every record).
std::vector<SertifikaKaydi> certificates_of(const hizmetTablosu& kayit,
                                            const std::vector<SertifikaKaydi>& kept);

// The rows kept, by record ID.
using RowsById = std::unordered_map<int, std::vector<SertifikaKaydi>>;
RowsById by_record(const std::vector<SertifikaKaydi>& rows);

// The certificate that ends first of those served and not yet ended; none when there is none.
std::optional<SertifikaKaydi> nearest(const std::vector<SertifikaKaydi>& certificates, qint64 now);

// What an answer for `host` (the name, or "www." and the name) makes of the row at `now`.
SertifikaKaydi applied(SertifikaKaydi k, const QString& host, const platform::CertificateAnswer& answer,
                       qint64 now);

// A host and port the user typed ("mail.example.com:465", "api.example.com" for 443), in lower case;
// none when it is no host name or no port.
std::optional<std::pair<QString, int>> host_and_port(const QString& typed);

// What a record's certificate reminders say, and when in the day they are shown.
struct CertificateTexts {
    QString title_suffix;
    std::array<QString, kCertificateSlots> bodies;
    QTime time_of_day = QTime(10, 0);
};

// The reminders of record `ID` (shown as `name`) still to come at `now` for a certificate ending at
// `bitis`, under the record's certificate identifiers.
std::vector<platform::Notification> certificate_reminders(int ID, const QString& name, qint64 bitis,
                                                          const Moment& now, const CertificateTexts& texts);

} // namespace watch
