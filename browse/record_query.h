#pragma once

#include <QString>

namespace browse {

// Which records the bar above the list lets through.
enum class KindFilter { All, Domains, Hostings };
// How the list is ordered; days left is the order the evaluation gives.
enum class Order { DaysLeft, Name, Registrar, Expiry };

struct Query {
    QString text; // part of the name, the registrar or the provider, in any case
    KindFilter kind = KindFilter::All;
    int within_days = 0; // 0: any expiry; else only records with at most this many days left
    Order order = Order::DaysLeft;

    // The query that lets every record through in the evaluation's order.
    bool lets_all_through() const {
        return text.trimmed().isEmpty() && kind == KindFilter::All && within_days == 0 &&
               order == Order::DaysLeft;
    }
    bool operator==(const Query&) const = default;
};

// How an order is stored in the preferences, and read back (an unknown word reads as days left).
QString order_word(Order order);
Order order_from_word(const QString& word);

} // namespace browse
