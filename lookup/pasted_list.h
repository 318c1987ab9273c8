#pragma once

#include <QString>
#include <QStringList>

// The pieces of a pasted list of names: trailing white space removed, then split at every comma.
// Empty pieces are kept and no piece is trimmed, so a name after ", " goes out with its blank.
// There is always at least one piece.
QStringList domainliste_parcalari(const QString& cokluliste);

// A piece of fewer than 3 characters is skipped: no request and no result.
bool sorgulanacak(const QString& parca);
