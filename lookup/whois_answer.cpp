/*
 * Cuts values out of the relayed WHOIS text in two independent ways. The dates and the registrar
 * are found by label position, and one failed cut rejects the whole result. The registry's status,
 * name servers and signing are read line by line, where a bad value is skipped and the rest is
 * kept. The registrar cut is shared with answers that have no expiry date.
 */
#include "lookup/whois_answer.h"

#include "bounds/stored_values.h"
#include "lookup/undated_answer.h"
#include "tracking/remaining_days.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kDateLength = 10;

// The 10 characters that start `skip` characters after the label at `at`; none when the text ends
// first.
std::optional<QString> date_after(const QString& answer, qsizetype at, qsizetype skip) {
    // A label that was not found arrives as a negative position and gives none, so callers can
    // pass the result of indexOf unchecked.
    if (at < 0 || at + skip + kDateLength > answer.size())
        return std::nullopt;
    return answer.mid(at + skip, kDateLength);
}

QString without_trailing_space(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace

std::optional<WhoisValues> cut_whois_answer(const QString& answer) {
    const qsizetype expiry = answer.indexOf(u"Registry Expiry Date"_s);
    if (expiry < 0)
        return std::nullopt;
    // The label, a colon and a blank.
    const auto bit_tarih = date_after(answer, expiry, 22);
    // The length was checked by the cut; this checks the form, since 10 characters of other text
    // would pass the first test.
    if (!bit_tarih || !bounds::is_stored_date(*bit_tarih))
        return std::nullopt;

    const std::optional<QString> registerer = cut_registrar(answer);
    if (!registerer)
        return std::nullopt;
    // What is stored must be what it claims: a day, or nothing where the registry publishes none.
    const qsizetype creation = answer.indexOf(u"Creation Date:"_s);
    // A missing creation date is accepted only with the explicit notice. Without it the position
    // stays negative and the cut below gives none.
    if (creation < 0 && creation_not_published(answer))
        return WhoisValues{*registerer, QString(), *bit_tarih};
    const auto bas_tarih = date_after(answer, creation, 15);
    if (!bas_tarih || !bounds::is_stored_date(*bas_tarih))
        return std::nullopt;
    return WhoisValues{*registerer, *bas_tarih, *bit_tarih};
}

std::optional<QString> cut_registrar(const QString& answer) {
    const qsizetype registrar = answer.indexOf(u"Registrar:"_s);
    // The colon keeps the two labels apart: "Registrar:" does not match inside "Registrar IANA
    // ID:".
    const qsizetype iana = answer.indexOf(u"Registrar IANA ID:"_s);
    const qsizetype value_start = registrar + 11; // the label and one blank
    // In "Registrar: Foo Inc." followed by the ID line, the value starts at 11 and the ID label at
    // 20. The 9 characters between include the line break, which the trimming removes before the
    // one-line test.
    if (registrar < 0 || iana < value_start)
        return std::nullopt;
    // One line of bounded length.
    return bounds::one_line_text(without_trailing_space(answer.mid(value_start, iana - value_start)));
}

namespace {

constexpr qsizetype kLongestHost = 253;
constexpr qsizetype kMostNameServers = 13;

// A host name as the server writes it: lower-case letters, digits, inner hyphens, dots between labels.
bool host_name(QStringView host) {
    if (host.isEmpty() || host.size() > kLongestHost || !host.contains(u'.'))
        return false;
    // Starting as if after a dot makes a leading dot or hyphen fail by the same rule as one at the
    // start of a later label.
    QChar previous = u'.';
    for (const QChar c : host) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        // "ns1.a-b.com" passes, while "ns-.com" fails at its dot and "a..com" at the second one.
        // Digits count as letters here.
        if (!letter && !(c == u'-' && previous != u'.') &&
            !(c == u'.' && previous != u'.' && previous != u'-'))
            return false;
        previous = c;
    }
    // The loop only looks backwards, so a hyphen or dot at the very end, as in "ns1.com.", is
    // caught here.
    return previous != u'-' && previous != u'.';
}

} // namespace

// The lines may come in any order. Lists collect distinct values in the order of the answer, and
// single values keep the first well-formed one.
RegistryStatus cut_registry_status(const QString& answer) {
    static const QString status_label = u"Domain Status: "_s;
    static const QString deletion_label = u"Registry Deletion Date: "_s;
    static const QString nameserver_label = u"Name Server: "_s;
    static const QString dnssec_label = u"DNSSEC: "_s;
    RegistryStatus out;
    for (QStringView line : QStringView(answer).split(u'\n')) {
        // Trimming also takes the blank off a label that has no value, so such a line matches no
        // branch.
        line = line.trimmed();
        if (line.startsWith(status_label)) {
            const QString words = line.sliced(status_label.size()).trimmed().toString();
            if (!words.isEmpty() && !out.durumlar.contains(words))
                out.durumlar.append(words);
        } else if (line.startsWith(deletion_label) && out.silinme.isEmpty()) {
            // A time after the day is cut off: "2025-03-01T00:00:00Z" gives "2025-03-01". A bad
            // date leaves the field empty, so a later line can still fill it.
            const QString date = line.sliced(deletion_label.size()).left(kDateLength).toString();
            if (stored_date(date))
                out.silinme = date;
        } else if (line.startsWith(nameserver_label)) {
            const QStringView host = line.sliced(nameserver_label.size()).trimmed();
            // Upper-case hosts have already failed, so comparing the exact text is enough to find
            // repeats. Once 13 are held, further ones are dropped.
            if (host_name(host) && out.isimsunuculari.size() < kMostNameServers &&
                !out.isimsunuculari.contains(host))
                out.isimsunuculari.append(host.toString());
        } else if (line.startsWith(dnssec_label) && out.dnssec.isEmpty()) {
            const QStringView value = line.sliced(dnssec_label.size()).trimmed();
            if (value == u"signed" || value == u"unsigned")
                out.dnssec = value.toString();
        }
    }
    return out;
}
