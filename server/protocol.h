#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The wire protocol of "/selvario.php": a URL-encoded form whose field "komut" names the command,
// answered with a whole text: "1", "0", "hata", a JSON array or WHOIS text.
namespace vade::server {

inline constexpr std::string_view answer_ok = "1";
inline constexpr std::string_view answer_refused = "0";
inline constexpr std::string_view answer_error = "hata";

// Limits of the market's fields, in characters of their UTF-8 text.
inline constexpr std::size_t max_price_length = 32;
inline constexpr std::size_t max_contact_length = 256;
inline constexpr std::size_t min_owner_key_length = 16;
inline constexpr std::size_t max_owner_key_length = 128;
inline constexpr int max_category = 20;

class Form {
public:
    // Decodes "a=b&c=d" (plus for blank, %XX escapes). A field that occurs twice keeps its first value.
    static Form parse(std::string_view body);

    const std::string* get(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// One offer as the market stores and lists it.
struct Offer {
    std::int32_t id = 0;
    std::string domain; // the name part as the seller sent it
    std::string uzanti; // the extension as the seller sent it
    int kategori = 0;
    std::string fiyat;
    std::string iletisim;
    int neden = 0;
    int dogrulama = 0; // how its holder was proven: one of the values below
};

// How an offer's holder was proven, as "liste_oku" lists it ("dogrulama").
inline constexpr int proof_none = 0;     // offered before proof was asked for: not proven
inline constexpr int proof_unsigned = 1; // the record is there, in a zone that is not signed
inline constexpr int proof_signed = 2;   // the record is there, validated by DNSSEC

// An offer request that passed every field check. The keys are the lower-case ASCII forms of the
// name and extension under which duplicates are refused and withdrawals are matched.
struct NewOffer {
    std::string domain, uzanti;
    std::string domain_key, uzanti_key;
    int kategori = 0;
    std::string fiyat, iletisim;
    std::string anahtar;
};

struct Withdrawal {
    std::string domain_key, uzanti_key;
    int neden = 0;
    std::string anahtar;
};

// Why an offer is not listed. Each has a word of its own in the answer to "kanit_kontrol", so that
// the app can say which rule the name broke.
enum class OfferRefusal {
    none,
    invalid,     // a field missing, malformed or outside its limits
    suffix,      // not a registrable name under a listed public suffix
    lookalike,   // reads as another name, or looks like a listed one
    offered,     // on the market already
    no_record,   // no TXT record at "_vade.<name>" holds the owner's token
    other_owner, // the record there holds another key's token
    bogus,       // the zone is signed but its answer failed validation
};

// The word "kanit_kontrol" answers for a refusal, and the result of its request's log line.
std::string_view refusal_word(OfferRefusal refusal);
std::string_view refusal_result(OfferRefusal refusal);

// Empty when a field is missing, malformed or outside its limits, or the name is not one that may be
// offered; `why`, when given, says which.
std::optional<NewOffer> parse_new_offer(const Form& form, OfferRefusal* why = nullptr);

// The offered name as sent and as compared: the name one valid label, the extension one or more
// ("ornek" + "com.tr").
struct OfferName {
    std::string domain, uzanti, domain_key, uzanti_key;
    // The whole name in ASCII, as DNS is asked about it: "ornek.com.tr".
    std::string ascii() const { return domain_key + "." + uzanti_key; }
};

// The fields "domain" and "uzanti" checked as an offer's are; empty as above.
std::optional<OfferName> parse_offered_name(const Form& form, OfferRefusal* why);
std::optional<Withdrawal> parse_withdrawal(const Form& form);

// The list answer: a JSON array of the offers, or "0" when there is none (the app keeps stale rows
// on screen after an empty array, so an empty market must say "0").
std::string render_offer_list(const std::vector<Offer>& offers);

} // namespace vade::server
