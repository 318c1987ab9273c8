// The WHOIS text a lookup cuts comes from outside: whatever it holds, cutting it must not crash, and
// what it gives is whole and in the form a record keeps. The input is spliced into a text that holds every
// label, at a place its first byte chooses, so that labels cut short, doubled or reordered are tried too.
#include "bounds/stored_values.h"
#include "lookup/whois_answer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString labels = QStringLiteral("Registrar: Example, Inc.\r\n  Registrar IANA ID: 9\r\n"
                                                 "Creation Date: 2020-01-02T00:00:00Z\r\n"
                                                 "Registry Expiry Date: 2030-01-02T00:00:00Z\r\n");
    if (size == 0)
        return 0;
    const qsizetype at = data[0] % (labels.size() + 1);
    const QString piece =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    for (const QString& answer : {piece, labels.left(at) + piece + labels.mid(at)}) {
        // What it gives is what may be stored: two real days, a registrar on one bounded line.
        if (const auto values = cut_whois_answer(answer)) {
            if (!bounds::is_stored_date(values->bas_tarih) || !bounds::is_stored_date(values->bit_tarih) ||
                bounds::one_line_text(values->registerer) != values->registerer)
                std::abort();
        }
        // The status read beside the values: whole dates only, no empty or repeated value; name servers
        // of host characters only, at most 13; the signing in one of its two words.
        RegistryStatus status = cut_registry_status(answer);
        if ((!status.silinme.isEmpty() && status.silinme.size() != 10) ||
            status.durumlar.contains(QString()) || status.durumlar.removeDuplicates() != 0)
            std::abort();
        if (status.isimsunuculari.size() > 13 || status.isimsunuculari.removeDuplicates() != 0)
            std::abort();
        for (const QString& host : status.isimsunuculari)
            for (const QChar c : host)
                if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'))
                    std::abort();
        if (!status.dnssec.isEmpty() && status.dnssec != u"signed" && status.dnssec != u"unsigned")
            std::abort();
    }
    return 0;
}
