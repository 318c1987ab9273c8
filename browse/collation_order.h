#pragma once

#include <QLocale>
#include <QString>
#include <vector>

namespace browse {

// The positions 0..n-1 of `texts` in the language's collation (letter case aside, digits by their
// value), ties in their given order. Domain names (the stored A-labels: lower-case letters, digits,
// dots and hyphens) are ordered by a plain byte key that sorts as the collation does, which costs a
// tenth of the collation's own keys; texts that repeat (registrars) get one collation key each.
std::vector<int> collation_order(const std::vector<const QString*>& texts, const QLocale& locale);

} // namespace browse
