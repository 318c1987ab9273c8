/*
 * Turns stored registry changes into sentences in the interface language. The kind word in `tur`
 * selects the resource line, and the old and new values fill it after being put into readable
 * form. The history text is built from the same sentences, one dated line per change, in the order
 * given.
 */
#include "watch/change_words.h"

#include "shell/refresh_lines.h"
#include "shell/watch_lines.h"
#include "watch/registry_changes.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace watch {
namespace {

// A status value in the words the detail panel uses for it; one it has no words for as it stands.
QString status_words(const QString& status, const LineOf& line) {
    using namespace refresh_lines;
    if (status == u"ok" || status == u"active")
        return line(kActive);
    // Tested before the plain "prohibited" below, which would also match and call a transfer lock
    // merely protected.
    if (status.endsWith(u"transfer prohibited"))
        return line(kTransferLocked);
    if (status.endsWith(u"hold"))
        return line(kOnHold);
    if (status.endsWith(u"prohibited"))
        return line(kProtected);
    return status;
}

// Name servers are stored one to a line; empty lines are dropped.
QString servers(const QString& lines) {
    return lines.split(u'\n', Qt::SkipEmptyParts).join(u", "_s);
}

} // namespace

QString change_sentence(const GecmisKaydi& change, const LineOf& line, const DisplayedValues& gosterim) {
    using namespace watch_lines;
    const QString& tur = change.tur;
    // Both values go into one `arg` call, so a "%1" or "%2" inside the old value is not filled in
    // by the new one.
    if (tur == kRegistrar)
        return line(kRegistrarChanged).arg(change.eski, change.yeni);
    if (tur == kNameServers)
        return line(kNameServersChanged).arg(servers(change.eski), servers(change.yeni));
    // The bare constant is the stored kind word; the one qualified with `watch_lines` is the
    // number of a resource line. A lifted transfer lock gets its own sentence instead of the
    // general one.
    if (tur == kStatusRemoved)
        return change.eski.endsWith(u"transfer prohibited")
                   ? line(kLockRemoved)
                   : line(watch_lines::kStatusRemoved).arg(status_words(change.eski, line));
    if (tur == kStatusAdded)
        return change.yeni.endsWith(u" hold")
                   ? line(watch_lines::kOnHold)
                   : line(watch_lines::kStatusAdded).arg(status_words(change.yeni, line));
    // Any new value other than "signed" reads as signing switched off.
    if (tur == kSigning)
        return line(change.yeni == u"signed" ? kSigningOn : kSigningOff);
    if (tur == kExpiryEarlier)
        return line(watch_lines::kExpiryEarlier).arg(gosterim.date(change.eski), gosterim.date(change.yeni));
    return tur; // a kind a later version wrote: its word as stored
}

QString history_text(const std::vector<GecmisKaydi>& changes, const LineOf& line,
                     const DisplayedValues& gosterim) {
    if (changes.empty())
        return line(watch_lines::kNoChanges);
    QStringList out;
    // `zaman` is in seconds since 1970 and is shown as a local date.
    for (const GecmisKaydi& change : changes)
        out.append(line(watch_lines::kHistoryLine)
                       .arg(gosterim.date(QDateTime::fromSecsSinceEpoch(change.zaman).date()),
                            change_sentence(change, line, gosterim)));
    return out.join(u'\n');
}

} // namespace watch
