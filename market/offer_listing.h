#pragma once

#include "storage/market_records.h"

#include <QString>
#include <optional>

// What a fresh market list says of one name.
struct OfferListing {
    bool readable = false; // false: no list came (no connection, a server error, not a list)
    std::optional<serverdomaintablosu> offer;
};

// Looks for `name` in the server's answer to "liste_oku" (the bare array), letter case aside, as the
// server compares names. "0" is the server's empty market.
OfferListing offer_listing(const QString& list_answer, const QString& name);

// How a withdrawal ended, once the list has been asked where the answer alone cannot tell.
enum class Withdrawal {
    Withdrawn,  // the server removed the offer
    Gone,       // the server holds no offer of this name
    Refused,    // the offer is still listed: it was made with another installation's key
    Unanswered, // no answer, or none that says what happened
    NoKey,      // this installation's key could not be read: nothing was sent
};
