/*
 * Turns a request body into checked offer and withdrawal values, and turns refusals and stored
 * offers back into answer text. A body first becomes a Form, and the parsers read its fields by
 * name and return either a complete value or nothing. Offers and withdrawals share one name check,
 * which keeps the text as sent beside its normalized keys; offers then pass further rules on
 * suffix and likeness. The first rule that fails decides the refusal reported. Nothing here keeps
 * state between calls.
 */
#include "protocol.h"

#include "domain_name.h"
#include "lookalike.h"

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

namespace vade::server {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One pass, so decoded text is never decoded again: "%2541" gives "%41", not "A". A "%" without
// two hex digits after it stays as it is rather than failing the field.
std::string url_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
                   hex_value(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter "A". Values from 128 up are single bytes of
            // a UTF-8 sequence, so validity can only be judged once the whole text is decoded.
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A decimal number of one or two digits between low and high, nothing else around it.
std::optional<int> parse_small_number(const std::string* text, int low, int high) {
    // Two digits at most also keep the sum below from overflowing. A leading zero passes ("07" is
    // 7); a sign or a blank does not.
    if (text == nullptr || text->empty() || text->size() > 2)
        return std::nullopt;
    int value = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Free text of 1 to max characters of valid UTF-8 without control characters other than blanks,
// nor any that turns the direction of the text shown to buyers.
bool is_acceptable_text(const std::string* text, std::size_t min, std::size_t max) {
    // Callers pass Form::get's result straight in, so a missing field fails here and true also
    // means the pointer may be dereferenced. Lengths count code points, not bytes: a two-byte
    // letter is one character.
    if (text == nullptr)
        return false;
    const auto points = decode_utf8(*text);
    if (!points || points->size() < min || points->size() > max || has_direction_control(*points))
        return false;
    for (const char32_t cp : *points) {
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        if (control && cp != '\t' && cp != '\n' && cp != '\r')
            return false;
    }
    return true;
}

} // namespace

Form Form::parse(std::string_view body) {
    Form form;
    std::size_t start = 0;
    // With "<=" an empty body or a trailing "&" costs one more pass with an empty pair, which is
    // skipped; start then lands past the end and stops the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const auto pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Splitting comes before decoding, so an escaped "%26" or "%3D" stays inside its
            // value. Only the first "=" separates: "a=b=c" gives "b=c". Without one, the whole
            // pair is the name and its value is empty.
            const std::size_t eq = pair.find('=');
            auto name = url_decode(pair.substr(0, eq));
            auto value = eq == std::string_view::npos ? std::string() : url_decode(pair.substr(eq + 1));
            if (form.get(name) == nullptr)
                form.fields_.emplace_back(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return form;
}

// The pointer refers into the form's own storage, so it must not outlive the form. Null means the
// field is absent, while a field sent empty gives a pointer to an empty string.
const std::string* Form::get(std::string_view name) const {
    for (const auto& [key, value] : fields_) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

namespace {

std::optional<OfferName> parse_offer_name(const Form& form) {
    const std::string* domain = form.get("domain");
    const std::string* uzanti = form.get("uzanti");
    if (domain == nullptr || uzanti == nullptr)
        return std::nullopt;
    auto domain_key = normalize_label(*domain);
    auto uzanti_key = normalize_suffix(*uzanti);
    if (!domain_key || !uzanti_key)
        return std::nullopt;
    return OfferName{*domain, *uzanti, std::move(*domain_key), std::move(*uzanti_key)};
}

bool is_owner_key(const std::string* anahtar) {
    return is_acceptable_text(anahtar, min_owner_key_length, max_owner_key_length);
}

// A contact or price has to show something: blanks, invisible characters (zero-width spaces, the
// Hangul fillers, the blank Braille pattern) and controls alone would list an offer nobody can reach.
bool has_visible_character(const std::string& text) {
    const auto points = decode_utf8(text);
    if (!points)
        return false;
    for (const char32_t cp : *points) {
        const auto c = static_cast<UChar32>(cp);
        const auto type = u_charType(c);
        // The blank Braille pattern is named by its code because Unicode classes it as a symbol,
        // which the other tests let through.
        const bool invisible = u_isUWhiteSpace(c) || type == U_CONTROL_CHAR || type == U_FORMAT_CHAR ||
                               u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || cp == 0x2800;
        if (!invisible)
            return true;
    }
    return false;
}

void say(OfferRefusal* why, OfferRefusal refusal) {
    if (why != nullptr)
        *why = refusal;
}

} // namespace

std::string_view refusal_word(OfferRefusal refusal) {
    switch (refusal) {
    case OfferRefusal::none:
        return "uygun";
    case OfferRefusal::invalid:
        return "gecersiz";
    case OfferRefusal::suffix:
        return "sonek";
    case OfferRefusal::lookalike:
        return "benzer";
    case OfferRefusal::offered:
        return "satista";
    case OfferRefusal::no_record:
        return "kayit_yok";
    case OfferRefusal::other_owner:
        return "baska_anahtar";
    case OfferRefusal::bogus:
        return "imza_gecersiz";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new refusal lacks a word.
    return "gecersiz";
}

std::string_view refusal_result(OfferRefusal refusal) {
    switch (refusal) {
    case OfferRefusal::offered:
        return "0:duplicate";
    case OfferRefusal::suffix:
        return "0:suffix";
    case OfferRefusal::lookalike:
        return "0:lookalike";
    case OfferRefusal::no_record:
        return "0:no-record";
    case OfferRefusal::other_owner:
        return "0:other-owner";
    case OfferRefusal::bogus:
        return "0:bogus";
    case OfferRefusal::none:
    case OfferRefusal::invalid:
        break;
    }
    return "0:invalid";
}

std::optional<OfferName> parse_offered_name(const Form& form, OfferRefusal* why) {
    auto name = parse_offer_name(form);
    if (!name) {
        say(why, OfferRefusal::invalid);
        return std::nullopt;
    }
    // Only a registrable domain is for sale, split at a public suffix that the list names:
    // "shop" + "example.com.tr" is a name under someone's domain, "com" + "evil-phish" is under no
    // registry. A withdrawal is not checked so, so that an offer made before can still be taken back.
    const std::string whole = name->ascii();
    // Both halves are needed: the suffix must be listed, and the whole name must be its own
    // registrable domain, which a name one level deeper is not.
    if (!is_listed_suffix(name->uzanti_key) || registrable_domain(whole) != whole) {
        say(why, OfferRefusal::suffix);
        return std::nullopt;
    }
    // Judged on the text as sent, not on the ASCII keys, since likeness is a matter of the letters
    // a reader sees.
    if (reads_as_another_name(name->domain + "." + name->uzanti)) {
        say(why, OfferRefusal::lookalike);
        return std::nullopt;
    }
    say(why, OfferRefusal::none);
    return name;
}

std::optional<NewOffer> parse_new_offer(const Form& form, OfferRefusal* why) {
    auto name = parse_offered_name(form, why);
    if (!name)
        return std::nullopt;
    const auto kategori = parse_small_number(form.get("kategori"), 1, max_category);
    const std::string* fiyat = form.get("fiyat");
    const std::string* iletisim = form.get("iletisim");
    const std::string* anahtar = form.get("anahtar");
    // The order matters: is_acceptable_text rules out null before has_visible_character
    // dereferences the same pointer. A failure here overwrites the "none" that parse_offered_name
    // has already reported.
    if (!kategori || !is_acceptable_text(fiyat, 1, max_price_length) || !has_visible_character(*fiyat) ||
        !is_acceptable_text(iletisim, 1, max_contact_length) || !has_visible_character(*iletisim) ||
        !is_owner_key(anahtar)) {
        say(why, OfferRefusal::invalid);
        return std::nullopt;
    }
    NewOffer offer;
    offer.domain = std::move(name->domain);
    offer.uzanti = std::move(name->uzanti);
    offer.domain_key = std::move(name->domain_key);
    offer.uzanti_key = std::move(name->uzanti_key);
    offer.kategori = *kategori;
    offer.fiyat = *fiyat;
    offer.iletisim = *iletisim;
    offer.anahtar = *anahtar;
    return offer;
}

std::optional<Withdrawal> parse_withdrawal(const Form& form) {
    auto name = parse_offer_name(form);
    const auto neden = parse_small_number(form.get("neden"), 0, 1);
    const std::string* anahtar = form.get("anahtar");
    // The keys are moved out only after every field has passed. Just the keys go on, as the
    // spelling sent plays no part in matching.
    if (!name || !neden || !is_owner_key(anahtar))
        return std::nullopt;
    return Withdrawal{std::move(name->domain_key), std::move(name->uzanti_key), *neden, *anahtar};
}

std::string render_offer_list(const std::vector<Offer>& offers) {
    if (offers.empty())
        return std::string(answer_refused);
    auto rows = nlohmann::json::array();
    for (const auto& offer : offers) {
        // The id goes out as a JSON number, but kategori, neden and dogrulama as strings: category
        // 7 is written "7".
        rows.push_back({{"id", offer.id},
                        {"domain", offer.domain},
                        {"uzanti", offer.uzanti},
                        {"kategori", std::to_string(offer.kategori)},
                        {"fiyat", offer.fiyat},
                        {"iletisim", offer.iletisim},
                        {"neden", std::to_string(offer.neden)},
                        {"dogrulama", std::to_string(offer.dogrulama)}});
    }
    // Stored texts were checked as UTF-8 on the way in; replace rather than throw if one is not.
    return rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vade::server
