#include "lookup/pasted_list.h"

namespace {

constexpr qsizetype kShortestName = 3;

} // namespace

QStringList domainliste_parcalari(const QString& cokluliste) {
    qsizetype end = cokluliste.size();
    while (end > 0 && cokluliste[end - 1].isSpace())
        --end;
    return cokluliste.left(end).split(u',', Qt::KeepEmptyParts);
}

bool sorgulanacak(const QString& parca) {
    return parca.size() >= kShortestName;
}
