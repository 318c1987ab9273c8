/*
 * Looks one name up in the server's raw list answer. An empty answer, "hata" or text that
 * read_domain_list rejects leaves readable false, so a missing offer means something only when
 * readable is true.
 */
#include "market/offer_listing.h"

#include "market/market_list_reader.h"

using namespace Qt::StringLiterals;

OfferListing offer_listing(const QString& list_answer, const QString& name) {
    OfferListing listing;
    if (list_answer == u"0") {
        listing.readable = true;
        return listing;
    }
    if (list_answer.isEmpty() || list_answer == u"hata")
        return listing;
    const std::optional<domaintablosuClass> list =
        read_domain_list(u"{\"serverdomainler\":"_s + list_answer + u"}"_s);
    if (!list)
        return listing;
    listing.readable = true;
    // Joined names match however they were split: "shop" + "ornek.com" equals "shop.ornek" +
    // "com".
    for (const serverdomaintablosu& row : list->serverdomainler)
        if (QString(row.domain + u"."_s + row.uzanti).compare(name, Qt::CaseInsensitive) == 0) {
            listing.offer = row;
            break;
        }
    return listing;
}
