#pragma once

#include "browse/record_query.h"
#include "storage/record_list.h"

#include <QLocale>
#include <array>
#include <optional>
#include <vector>

namespace browse {

// Finds the records of one evaluated list that a query lets through, in the query's order. What every
// keystroke would repeat is done once per list, the first time it is needed: the folded text
// searched, and each order's permutation. A query that only adds to the text of the last one
// searches the last matches, not the whole list.
class RecordFinder {
public:
    explicit RecordFinder(QLocale locale = QLocale(QLocale::English));

    // The evaluated list, in the order of days left; forgets what was found in the last one.
    void set_records(RecordList records);
    // The matching records; the evaluated list itself when the query lets every record through.
    RecordList find(const Query& query);

private:
    const std::vector<int>& order_of(Order order);
    void fold_haystack();
    bool matches(int index, const Query& query, const QString& folded) const;

    QLocale locale_;
    RecordList records_;
    // Name and registrar of each record, case-folded, one text per record; empty until a text is searched.
    std::vector<QString> haystack_;
    std::array<std::optional<std::vector<int>>, 4> orders_;
    // The last query and the positions it matched, for a query that narrows it.
    std::optional<Query> last_;
    QString last_folded_;
    std::vector<int> last_matches_;
};

} // namespace browse
