#pragma once

#include "txt_resolver.h"

#include <string>
#include <string_view>

namespace vade::server {

// Proof that whoever offers a domain controls its DNS: a TXT record at "_vade.<name>" holding
// "vade-owner=" and a token made from the installation's owner key and the name. The token is an
// HMAC of the name under the key: it can be published and stored, since nothing in it leads back to
// the key, and a token of one name is worth nothing for another.
inline constexpr std::string_view proof_label = "_vade.";
inline constexpr std::string_view proof_prefix = "vade-owner=";

// 32 lower-case hex digits. `name` is the whole name in ASCII, lower case ("ornek.com.tr").
std::string proof_token(std::string_view owner_key, std::string_view name);

enum class Proof {
    signed_zone,   // the record is there, validated by DNSSEC
    unsigned_zone, // the record is there; the zone is not signed
    missing,       // no record holds a token
    other_owner,   // a record holds a token, but not this one
    bogus,         // the zone is signed and its answer failed validation
    failed,        // DNS did not answer
};

inline bool is_proven(Proof proof) {
    return proof == Proof::signed_zone || proof == Proof::unsigned_zone;
}

// Asks `resolver` for "_vade.<name>" and looks for "vade-owner=<token>" among its records.
Proof check_proof(TxtResolver& resolver, std::string_view name, std::string_view token);

} // namespace vade::server
