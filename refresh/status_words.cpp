/*
 * Turns a stored refresh state and its record into the panel's status text. Without a confirmed
 * check it gives a single line. Otherwise lines gather in a fixed order: not registered, or else
 * renewal, lapse phase with its dates, and the remaining status values, then the date of the last
 * check. Wording comes from the caller's table and date format from `gosterim`, so the code here
 * only picks lines and fills in dates.
 */
#include "refresh/status_words.h"

#include "tracking/remaining_days.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace yenileme {
namespace {

// The table begins at `kActive`, so that line is index 0; `line` must lie within the panel's
// range, since the index is not checked.
const QString& soz(const DurumSozleri& sozler, int line) {
    return sozler[static_cast<std::size_t>(line - refresh_lines::kActive)];
}

} // namespace

QString durum_metni(const hizmetTablosu& kayit, const YenilemeDurumu* durum, const DurumSozleri& sozler,
                    const DisplayedValues& gosterim) {
    using namespace refresh_lines;
    QStringList out;
    // Several status values can share one line: "client transfer prohibited" and "server transfer
    // prohibited" give a single `kTransferLocked`.
    auto add = [&](int line) {
        if (!out.contains(soz(sozler, line)))
            out.append(soz(sozler, line));
    };
    if (!durum || durum->dogrulandi == 0)
        return soz(sozler, kNotChecked);
    if (durum->birakildi) {
        add(kNotRegistered);
    } else {
        if (!durum->onceki_bittarih.isEmpty())
            out.append(soz(sozler, kRenewedFromTo)
                           .arg(gosterim.date(durum->onceki_bittarih), gosterim.date(kayit.bittarih)));
        const QStringList values = durum->durumlar.split(u'\n', Qt::SkipEmptyParts);
        const bool pending_delete = values.contains(u"pending delete"_s);
        const bool redemption = values.contains(u"redemption period"_s);
        const auto silinme = stored_date(durum->silinme);
        // Pending delete goes first: a name that reports both states gets no restore date.
        if (pending_delete) {
            add(kPendingDelete);
        } else if (redemption) {
            add(kRedemption);
            // With a deletion date of 20 May the restore line shows 15 May.
            if (silinme)
                out.append(
                    soz(sozler, kRestoreUntil).arg(gosterim.date(silinme->addDays(-kSilinmeOncesiGun))));
        } else if (kayit.kalangunsayisi < 1 || values.contains(u"auto renew period"_s) ||
                   values.contains(u"renew period"_s)) {
            // Fewer than one day left is enough to get here, even when the registry reports no
            // status value.
            add(kGrace);
        }
        if ((pending_delete || redemption) && silinme)
            out.append(soz(sozler, kReleasedOn).arg(gosterim.date(*silinme)));
        // The order of the tests matters: "transfer prohibited" also ends in "prohibited", so the
        // narrower ending must be tried first.
        for (const QString& value : values) {
            if (value == u"ok" || value == u"active")
                add(kActive);
            else if (value.endsWith(u"transfer prohibited"))
                add(kTransferLocked);
            else if (value.endsWith(u"hold"))
                add(kOnHold);
            else if (value.endsWith(u"prohibited"))
                add(kProtected);
        }
    }
    out.append(
        soz(sozler, kCheckedOn).arg(gosterim.date(QDateTime::fromSecsSinceEpoch(durum->dogrulandi).date())));
    return out.join(u'\n');
}

} // namespace yenileme
