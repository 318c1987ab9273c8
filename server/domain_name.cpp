#include "domain_name.h"

#include <cstdint>
#include <vector>

namespace vade::server {
namespace {

constexpr std::size_t max_label_length = 63;
constexpr std::size_t max_name_length = 253;

bool is_ldh(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

char to_lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower case for the scripts a user of the app is likely to type in capitals (Latin, Greek,
// Cyrillic), as IDNA's mapping would do; other code points are left as they are.
char32_t fold_case(char32_t cp) {
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) ||
        (cp >= 0x410 && cp <= 0x42F)) {
        return cp + 0x20;
    }
    if (cp >= 0x400 && cp <= 0x40F)
        return cp + 0x50;
    if (cp == 0x178)
        return 0xFF;
    const bool even_upper =
        (cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
    const bool odd_upper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if ((even_upper && cp % 2 == 0) || (odd_upper && cp % 2 == 1))
        return cp + 1;
    return cp;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// RFC 3492 parameters.
constexpr std::uint32_t base = 36, t_min = 1, t_max = 26, skew = 38, damp = 700;
constexpr std::uint32_t initial_bias = 72, initial_n = 128;

char encode_digit(std::uint32_t d) {
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

std::uint32_t adapt(std::uint32_t delta, std::uint32_t num_points, bool first_time) {
    delta = first_time ? delta / damp : delta / 2;
    delta += delta / num_points;
    std::uint32_t k = 0;
    while (delta > ((base - t_min) * t_max) / 2) {
        delta /= base - t_min;
        k += base;
    }
    return k + (base - t_min + 1) * delta / (delta + skew);
}

} // namespace

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            len = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + len > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr char32_t min_for_length[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min_for_length[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::optional<std::size_t> utf8_length(std::string_view text) {
    const auto decoded = decode_utf8(text);
    if (!decoded)
        return std::nullopt;
    return decoded->size();
}

std::optional<std::string> punycode_encode(const std::u32string& input) {
    std::string out;
    for (const char32_t c : input) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
    }
    const auto basic_count = static_cast<std::uint32_t>(out.size());
    std::uint32_t handled = basic_count;
    if (basic_count > 0)
        out.push_back('-');

    std::uint32_t n = initial_n, delta = 0, bias = initial_bias;
    const auto total = static_cast<std::uint32_t>(input.size());
    while (handled < total) {
        std::uint32_t m = UINT32_MAX;
        for (const char32_t c : input) {
            if (c >= n && c < m)
                m = c;
        }
        if ((m - n) > (UINT32_MAX - delta) / (handled + 1))
            return std::nullopt;
        delta += (m - n) * (handled + 1);
        n = m;
        for (const char32_t c : input) {
            if (c < n && ++delta == 0)
                return std::nullopt;
            if (c == n) {
                std::uint32_t q = delta;
                for (std::uint32_t k = base;; k += base) {
                    const std::uint32_t t = k <= bias ? t_min : (k >= bias + t_max ? t_max : k - bias);
                    if (q < t)
                        break;
                    out.push_back(encode_digit(t + (q - t) % (base - t)));
                    q = (q - t) / (base - t);
                }
                out.push_back(encode_digit(q));
                bias = adapt(delta, handled + 1, handled == basic_count);
                delta = 0;
                ++handled;
            }
        }
        ++delta;
        ++n;
    }
    return out;
}

std::optional<std::string> normalize_label(std::string_view label) {
    std::string ascii;
    bool non_ascii = false;
    for (const char c : label) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            non_ascii = true;
            break;
        }
    }
    if (non_ascii) {
        auto points = decode_utf8(label);
        if (!points)
            return std::nullopt;
        for (char32_t& cp : *points) {
            if (cp < 0x80) {
                cp = static_cast<char32_t>(to_lower_ascii(static_cast<char>(cp)));
                if (!is_ldh(static_cast<char>(cp)))
                    return std::nullopt;
            } else if (cp < 0xA0 || cp == 0x130 || cp == 0x3002 || cp == 0xFF0E || cp == 0xFF61 ||
                       (cp >= 0x2000 && cp <= 0x206F) || cp == 0xFEFF) {
                // Controls, punctuation spaces, the full stops that other scripts use as dots, and the
                // capital dotted I, whose IDNA form ("i" and a combining dot) no user means.
                return std::nullopt;
            } else {
                cp = fold_case(cp);
            }
        }
        const auto encoded = punycode_encode(*points);
        if (!encoded)
            return std::nullopt;
        ascii = "xn--" + *encoded;
    } else {
        ascii.reserve(label.size());
        for (const char c : label)
            ascii.push_back(to_lower_ascii(c));
    }
    if (ascii.empty() || ascii.size() > max_label_length)
        return std::nullopt;
    if (ascii.front() == '-' || ascii.back() == '-')
        return std::nullopt;
    for (const char c : ascii) {
        if (!is_ldh(c))
            return std::nullopt;
    }
    return ascii;
}

std::optional<std::string> normalize_suffix(std::string_view suffix) {
    std::string joined;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = suffix.find('.', start);
        const auto label =
            normalize_label(suffix.substr(start, dot == std::string_view::npos ? suffix.npos : dot - start));
        if (!label)
            return std::nullopt;
        if (!joined.empty())
            joined.push_back('.');
        joined += *label;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (joined.size() > max_name_length)
        return std::nullopt;
    return joined;
}

std::optional<std::string> normalize_domain(std::string_view text) {
    text = trim_blanks(text);
    if (!text.empty() && text.back() == '.')
        text.remove_suffix(1); // the root's dot
    if (text.empty() || text.size() > 4 * max_name_length)
        return std::nullopt;

    std::vector<std::string> labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const auto piece = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        auto label = normalize_label(piece);
        if (!label)
            return std::nullopt;
        labels.push_back(std::move(*label));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (labels.size() < 2)
        return std::nullopt;
    // A top-level domain is never all digits (that would be an address, not a name).
    bool all_digits = true;
    for (const char c : labels.back())
        all_digits = all_digits && c >= '0' && c <= '9';
    if (all_digits)
        return std::nullopt;

    std::string name;
    for (const auto& label : labels) {
        if (!name.empty())
            name.push_back('.');
        name += label;
    }
    if (name.size() > max_name_length)
        return std::nullopt;
    return name;
}

} // namespace vade::server
