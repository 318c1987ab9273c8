#include "protocol.h"

#include "domain_name.h"

#include <nlohmann/json.hpp>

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

std::string url_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
                   hex_value(text[i + 2]) >= 0) {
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
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const auto pair = body.substr(start, end - start);
        if (!pair.empty()) {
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

const std::string* Form::get(std::string_view name) const {
    for (const auto& [key, value] : fields_) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

namespace {

// The offered name as sent and as compared: the name one valid label, the extension one or more
// ("ornek" + "com.tr").
struct OfferName {
    std::string domain, uzanti, domain_key, uzanti_key;
};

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

} // namespace

std::optional<NewOffer> parse_new_offer(const Form& form) {
    auto name = parse_offer_name(form);
    // Only a registrable domain is for sale, split at its public suffix: "shop" + "example.com.tr"
    // is a name under someone's domain. A withdrawal is not checked so, so that an offer made before
    // can still be taken back.
    if (name && registrable_domain(name->domain_key + "." + name->uzanti_key) !=
                    name->domain_key + "." + name->uzanti_key)
        name.reset();
    const auto kategori = parse_small_number(form.get("kategori"), 1, max_category);
    const std::string* fiyat = form.get("fiyat");
    const std::string* iletisim = form.get("iletisim");
    const std::string* anahtar = form.get("anahtar");
    if (!name || !kategori || !is_acceptable_text(fiyat, 1, max_price_length) ||
        !is_acceptable_text(iletisim, 1, max_contact_length) || !is_owner_key(anahtar)) {
        return std::nullopt;
    }
    return NewOffer{std::move(name->domain),
                    std::move(name->uzanti),
                    std::move(name->domain_key),
                    std::move(name->uzanti_key),
                    *kategori,
                    *fiyat,
                    *iletisim,
                    *anahtar};
}

std::optional<Withdrawal> parse_withdrawal(const Form& form) {
    auto name = parse_offer_name(form);
    const auto neden = parse_small_number(form.get("neden"), 0, 1);
    const std::string* anahtar = form.get("anahtar");
    if (!name || !neden || !is_owner_key(anahtar))
        return std::nullopt;
    return Withdrawal{std::move(name->domain_key), std::move(name->uzanti_key), *neden, *anahtar};
}

std::string render_offer_list(const std::vector<Offer>& offers) {
    if (offers.empty())
        return std::string(answer_refused);
    auto rows = nlohmann::json::array();
    for (const auto& offer : offers) {
        rows.push_back({{"id", offer.id},
                        {"domain", offer.domain},
                        {"uzanti", offer.uzanti},
                        {"kategori", std::to_string(offer.kategori)},
                        {"fiyat", offer.fiyat},
                        {"iletisim", offer.iletisim},
                        {"neden", std::to_string(offer.neden)}});
    }
    // Stored texts were checked as UTF-8 on the way in; replace rather than throw if one is not.
    return rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vade::server
