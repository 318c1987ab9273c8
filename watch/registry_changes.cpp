/*
 * Compares two states of one record field by field and lists the differences in a fixed order:
 * registrar, name servers, removed then added statuses, signing, earlier expiry. `notifies` then
 * judges each entry by itself, from its kind and, for statuses, its value. Nothing is kept between
 * calls, so the caller must supply both states.
 */
#include "watch/registry_changes.h"

#include "tracking/remaining_days.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace watch {
namespace {

// Skipping empty parts makes an empty text an empty list; otherwise it would count as one status
// with no name.
QStringList lines(const QString& text) {
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// Name servers in another order, or in other letter case, are the same delegation.
QStringList as_set(const QString& text) {
    // Lower-casing comes first so that equal names sort side by side and collapse. The result
    // serves only the comparison; the change carries the texts as stored.
    QStringList out = lines(text.toLower());
    out.sort();
    out.removeDuplicates();
    return out;
}

// The match is exact, so a status must arrive in lower case with spaces to count.
bool is_lock(const QString& status) {
    return status == u"client transfer prohibited" || status == u"server transfer prohibited";
}

bool is_hold(const QString& status) {
    return status == u"client hold" || status == u"server hold";
}

} // namespace

std::vector<RegistryChange> registry_changes(const YenilemeDurumu& onceki, const YenilemeDurumu& sonraki,
                                             const hizmetTablosu& kayit) {
    std::vector<RegistryChange> out;
    // An empty side means unknown, not changed. The comparison is case-sensitive, unlike that of
    // name servers.
    if (!onceki.kayitci.isEmpty() && !sonraki.kayitci.isEmpty() && onceki.kayitci != sonraki.kayitci)
        out.push_back({kRegistrar, onceki.kayitci, sonraki.kayitci});
    if (!onceki.isimsunuculari.isEmpty() && !sonraki.isimsunuculari.isEmpty() &&
        as_set(onceki.isimsunuculari) != as_set(sonraki.isimsunuculari))
        out.push_back({kNameServers, onceki.isimsunuculari, sonraki.isimsunuculari});
    // Statuses were kept before the rest: they are known from the first confirmed answer on.
    if (onceki.dogrulandi != 0 && !onceki.birakildi) {
        // An empty list is a real value here: going from "ok" to nothing reports "ok" removed.
        // From "ok" to "client hold" gives two entries, the removal first.
        const QStringList before = lines(onceki.durumlar);
        const QStringList after = lines(sonraki.durumlar);
        for (const QString& status : before)
            if (!after.contains(status))
                out.push_back({kStatusRemoved, status, {}});
        for (const QString& status : after)
            if (!before.contains(status))
                out.push_back({kStatusAdded, {}, status});
    }
    if (!onceki.dnssec.isEmpty() && !sonraki.dnssec.isEmpty() && onceki.dnssec != sonraki.dnssec)
        out.push_back({kSigning, onceki.dnssec, sonraki.dnssec});
    // Only the first ten characters of the record's own date are used, the length of 2026-05-10.
    const QString was = !onceki.kayit_bitis.isEmpty()          ? onceki.kayit_bitis
                        : !onceki.elle && kayit.hizmettur == 1 ? kayit.bittarih.left(10)
                                                               : QString();
    const auto before = stored_date(was);
    const auto after = stored_date(sonraki.kayit_bitis);
    // Both dates must exist before they are dereferenced. From 2026-05-10, a move to 2026-05-09 is
    // reported; the same day or a renewal to 2027-05-10 is not.
    if (before && after && *after < *before)
        out.push_back({kExpiryEarlier, was, sonraki.kayit_bitis});
    return out;
}

// A removed status is held in `eski` and an added one in `yeni`, the other being empty. A lock
// added, a hold lifted or a signing change returns false.
bool notifies(const RegistryChange& change) {
    if (change.tur == kStatusRemoved)
        return is_lock(change.eski);
    if (change.tur == kStatusAdded)
        return is_hold(change.yeni);
    return change.tur == kRegistrar || change.tur == kNameServers || change.tur == kExpiryEarlier;
}

} // namespace watch
