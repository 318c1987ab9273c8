#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vade::server {

// What the app needs of a registered domain. Dates are ISO 8601 time stamps.
struct Registration {
    std::string registrar;
    std::string iana_id; // digits, or empty when the registry names none
    std::string created;
    std::string expires;
    // The registry's status values as lower-case words ("client transfer prohibited", "redemption
    // period"), the same for RDAP and WHOIS; and when it deletes the name (an ISO time stamp), if given.
    std::vector<std::string> statuses;
    std::string deletes;
};

// From an RDAP domain object: the "registration" and "expiration" events and the entity with the
// role "registrar" (its vCard "fn" and its "IANA Registrar ID"); the "status" values and the
// "deletion" event where given. Empty when the answer is not such
// an object or lacks either date.
std::optional<Registration> registration_from_rdap(std::string_view json);

// From a registry's WHOIS text, whatever its wording of the labels; "Domain Status:" lines give the
// status values. Empty when it has no expiry
// or no creation date (a name that is not registered, or an answer of another shape).
std::optional<Registration> registration_from_whois(std::string_view text);

// The answer to "domainkontrol": one "Label: value" line for the domain name, "Registrar:",
// "Registrar IANA ID:", "Creation Date:" and "Registry Expiry Date:", in that order, without a
// line break at the end; then one "Domain Status:" line per status value and "Registry Deletion
// Date:" when known, which older apps pass over. The app cuts the registrar from after "Registrar: " up to
// "Registrar IANA ID:", so these two lines must be neighbours.
std::string render_whois_form(std::string_view name, const Registration& registration);

// An ISO 8601 time stamp for a date as registries write it ("2026-08-13T04:00:00Z",
// "2026-08-13 04:00:00", "13-Aug-2026", "13.08.2026", "2026/08/13", ...); empty when unknown.
std::optional<std::string> iso_timestamp(std::string_view date);

// A status value as the answer carries it: an EPP code ("pendingDelete", with or without the link
// WHOIS puts after it) or RDAP's words ("pending delete") become lower-case words; empty when it is
// no such value.
std::string status_words(std::string_view raw);

} // namespace vade::server
