#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A name of a pasted list, in the list's order; `repeated` when the same name (in any case of its
// letters) came earlier in the list.
struct PastedName {
    QString name;
    bool repeated = false;
};

// The names of a pasted list, separated by commas, semicolons, blanks or line breaks, as a list copied
// from a spreadsheet or typed one a line comes. Pieces of fewer than 3 characters are no names and are
// left out.
std::vector<PastedName> domainliste_parcalari(const QString& cokluliste);

// A piece of fewer than 3 characters is skipped: no request and no result.
bool sorgulanacak(const QString& parca);
