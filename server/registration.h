#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vade::server {

// What the app needs of a registered domain. Dates are ISO 8601 time stamps; empty when the registry
// publishes none (several country registries give no expiry, some no creation date either).
struct Registration {
    std::string registrar;
    std::string iana_id; // digits, or empty when the registry names none
    std::string created;
    std::string expires;
    // The registry's status values as lower-case words ("client transfer prohibited", "redemption
    // period"), the same for RDAP and WHOIS; and when it deletes the name (an ISO time stamp), if given.
    std::vector<std::string> statuses;
    std::string deletes;
    // The name servers the registry delegates to, lower-case host names in the registry's order; and
    // whether the delegation is signed ("signed", "unsigned", or empty when the registry does not say).
    std::vector<std::string> nameservers;
    std::string dnssec;
};

// From an RDAP domain object: the "registration" and "expiration" events and the entity with the
// role "registrar" (its vCard "fn" and its "IANA Registrar ID"); the "status" values and the
// "deletion" event where given; the "nameservers" and "secureDNS" members. A domain object is a registration
// whether or not it carries the dates, but one without an expiry must at least name itself ("ldhName"). Empty
// when the answer is not such an object.
std::optional<Registration> registration_from_rdap(std::string_view json);

// What a registry's WHOIS text says of the name.
enum class WhoisVerdict {
    registered, // with the dates it publishes, which may be none
    free,       // the registry says the name is not registered
    unknown,    // a rate-limit notice, an error, a date that cannot be read, or text of no known shape
};
struct WhoisReading {
    WhoisVerdict verdict = WhoisVerdict::unknown;
    Registration registration; // when registered
};

// Reads a registry's WHOIS text, whatever its wording of the labels: "Label: value" lines, a value on
// the next indented line, or bracketed labels ("[Expires on]  2026/01/31"). "Domain Status:" lines
// give the status values, "Name Server:" (or "nserver:") lines the name servers and "DNSSEC:" the
// signing. A name is registered without dates when the text has none but shows the
// name in use (a status that is not "free", name servers, a registrar or a holder).
WhoisReading read_whois(std::string_view text);

// The answer to "domainkontrol": one "Label: value" line for the domain name, "Registrar:",
// "Registrar IANA ID:", "Creation Date:" and "Registry Expiry Date:", in that order, without a
// line break at the end; then one "Domain Status:" line per status value and "Registry Deletion
// Date:" when known, one "Name Server:" line per name server and "DNSSEC:" when known, which older
// apps pass over. The app cuts the registrar from after "Registrar: " up to
// "Registrar IANA ID:", so these two lines must be neighbours. A date the registry does not publish
// has no line of its own but a "Not Published: expiry date" or "Not Published: creation date" line
// at the end: an app that knows only the dates' labels then sees a failed lookup, never a date cut
// out of another line.
std::string render_whois_form(std::string_view name, const Registration& registration);

// The labels of the lines above that the app reads.
inline constexpr std::string_view not_published_label = "Not Published: ";
inline constexpr std::string_view expiry_not_published = "expiry date";
inline constexpr std::string_view creation_not_published = "creation date";

inline constexpr std::string_view dnssec_signed = "signed";
inline constexpr std::string_view dnssec_unsigned = "unsigned";

// An ISO 8601 time stamp for a date as registries write it ("2026-08-13T04:00:00Z",
// "2026-08-13 04:00:00", "13-Aug-2026", "13.08.2026", "2026/08/13", ...); empty when unknown.
std::optional<std::string> iso_timestamp(std::string_view date);

// A status value as the answer carries it: an EPP code ("pendingDelete", with or without the link
// WHOIS puts after it) or RDAP's words ("pending delete") become lower-case words; empty when it is
// no such value.
std::string status_words(std::string_view raw);

// A name server as the answer carries it: the host name in lower case, without a trailing dot or
// the addresses WHOIS may put after it; empty when it is no host name.
std::string nameserver_name(std::string_view raw);

// "signed" or "unsigned" for the ways registries word the delegation's signing ("signedDelegation",
// "yes", "unsigned", "no", "inactive"); empty when it is none of them.
std::string dnssec_words(std::string_view raw);

} // namespace vade::server
