#pragma once

#include "market/offer_name.h"
#include "platform/http.h"

#include <QString>
#include <optional>

// Proof that the user holds a domain they offer: a TXT record at "_vade.<name>" in the domain's DNS,
// holding a token made from the installation's owner key. The token is an HMAC of the name under
// the key, so it can be published: nothing in it leads back to the key, and it is worth one name only.
namespace proof {

// The whole name as DNS has it: ASCII, lower case ("ornek.com.tr", "xn--e1afmkfd.xn--p1ai").
QString dns_name(const OfferName& name);
// 32 lower-case hex digits.
QString token(const QString& anahtar, const QString& dns_name);
// The record as a zone file line: `_vade.ornek.com.tr. TXT "vade-owner=..."`.
QString record(const QString& dns_name, const QString& token);

// The check the sale-details panel's "check now" step asks: the token only, never the key.
platform::HttpRequest kanit_kontrol_request(const QString& base_url, const OfferName& name,
                                            const QString& token);

// What the server's answer word says, as an index into the texts of `proof_lines` from
// `kFirstAnswer` on; nothing for an answer the app does not know.
std::optional<int> answer_text(const QString& answer);
// True when the answer means the offer would be listed.
bool is_proven(const QString& answer);

} // namespace proof
