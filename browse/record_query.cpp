/*
 * Maps each order to its stored word and back through one table, so both directions agree.
 */
#include "browse/record_query.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace browse {

namespace {

const std::array<std::pair<Order, QString>, 4>& words() {
    static const std::array<std::pair<Order, QString>, 4> table = {{
        {Order::DaysLeft, u"days"_s},
        {Order::Name, u"name"_s},
        {Order::Registrar, u"registrar"_s},
        {Order::Expiry, u"expiry"_s},
    }};
    return table;
}

} // namespace

QString order_word(Order order) {
    for (const auto& [o, word] : words())
        if (o == order)
            return word;
    // A value outside the table is stored as "days".
    return words().front().second;
}

Order order_from_word(const QString& word) {
    // Spaces around the word are ignored but case counts: " name " gives Name, "Name" gives
    // DaysLeft.
    for (const auto& [o, w] : words())
        if (w == word.trimmed())
            return o;
    return Order::DaysLeft;
}

} // namespace browse
