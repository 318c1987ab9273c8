#include "lookup/pasted_list.h"

#include "storage/veritabani.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kShortestName = 3;

} // namespace

std::vector<PastedName> domainliste_parcalari(const QString& cokluliste) {
    static const QRegularExpression separators(u"[,;\\s]+"_s);
    std::vector<PastedName> names;
    QSet<QString> seen;
    for (const QString& piece : cokluliste.split(separators, Qt::SkipEmptyParts)) {
        if (!sorgulanacak(piece))
            continue;
        // The stored names' own test of sameness, so that a repeat here is a duplicate there too.
        const QString key = veritabani::ad_anahtari(piece);
        names.push_back({piece, seen.contains(key)});
        seen.insert(key);
    }
    return names;
}

bool sorgulanacak(const QString& parca) {
    return parca.size() >= kShortestName;
}
