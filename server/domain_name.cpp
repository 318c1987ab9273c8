/*
 * Turns typed domain text into the lower-case ASCII form used for lookups and offers, and answers
 * questions about public suffixes and UTF-8 text. The three normalize functions share one path:
 * each label goes through to_ascii_label, which maps it, decodes it back, and checks it for
 * deceptive letters. The spelling mode decides whether a label may read otherwise than what it
 * maps to. The suffix functions do no mapping themselves, so they expect names already normalized.
 * The spoof checker and the suffix list are built on first use and then shared by later calls.
 */
#include "domain_name.h"

#include <algorithm>
#include <idn2.h>
#include <libpsl.h>
#include <memory>
#include <stdexcept>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <vector>

namespace vade::server {
namespace {

// Both limits are applied to the ASCII form, after punycode, and the name's length is counted
// without the root's dot.
constexpr std::size_t max_label_length = 63;
constexpr std::size_t max_name_length = 253;

// Capitals are not accepted, so a caller lowers the text first.
bool is_ldh(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Bytes from 0x80 up pass unchanged, so lowering UTF-8 text byte by byte cannot break a multi-byte
// character.
char to_lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool is_ldh_label(std::string_view ascii) {
    if (ascii.empty() || ascii.size() > max_label_length || ascii.front() == '-' || ascii.back() == '-')
        return false;
    for (const char c : ascii) {
        if (!is_ldh(c))
            return false;
    }
    return true;
}

// Made once and only read afterwards, which ICU allows from any number of threads.
const USpoofChecker* spoof_checker() {
    // If making the checker throws, the static stays unset and the next call tries again.
    static const auto checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> made(uspoof_open(&status), uspoof_close);
        uspoof_setChecks(
            made.get(),
            USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS | USPOOF_CHAR_LIMIT, &status);
        uspoof_setRestrictionLevel(made.get(), USPOOF_HIGHLY_RESTRICTIVE);
        if (U_FAILURE(status))
            throw std::runtime_error("ICU's spoof checker could not be made");
        return made;
    }();
    return checker.get();
}

// Scripts mixed in one label ("cоm" with a Cyrillic "о"), digits of two systems, stacked marks.
bool looks_deceptive(const std::string& unicode_label) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t found = uspoof_check2UTF8(spoof_checker(), unicode_label.data(),
                                            static_cast<int32_t>(unicode_label.size()), nullptr, &status);
    // A check that could not run counts as deceptive, so its label is refused instead of passing
    // unchecked.
    return U_FAILURE(status) || found != 0;
}

// The label as typed, lower-cased letter by letter and composed: what it reads as on screen.
std::string as_written(const std::u32string& points) {
    // NFC joins a letter and its combining mark but keeps compatibility forms: a fullwidth "A"
    // becomes a fullwidth "a", which still differs from the plain "a" it maps to. The comparison
    // in to_ascii_label relies on that difference.
    icu::UnicodeString text;
    for (const char32_t cp : points)
        text.append(u_tolower(static_cast<UChar32>(cp)));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    std::string out;
    if (U_SUCCESS(status))
        nfc->normalize(text, status).toUTF8String(out);
    // Empty on failure, which matches no decoded label, so the strict spelling refuses it.
    return U_SUCCESS(status) ? out : std::string();
}

struct IdnText {
    void operator()(char* text) const { idn2_free(text); }
};
using IdnString = std::unique_ptr<char, IdnText>;

enum class Spelling {
    mapped,     // any spelling that maps to a valid name, as registries map it
    as_written, // only one that reads on screen as the name it maps to
};

// A label in the form registries see it: ASCII labels as they are, others mapped as IDNA 2008 with
// UTS 46 does (fullwidth letters to ASCII, soft hyphens dropped, capitals lowered) and in punycode.
std::optional<std::string> to_ascii_label(std::string_view label, Spelling spelling) {
    std::string lower;
    bool ascii = true;
    for (const char c : label) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        lower.push_back(to_lower_ascii(c));
    }
    // Plain ASCII needs no mapping, and an empty label, as in "a..b", is refused here. A label
    // that begins with "xn--" goes on although it is ASCII, because its punycode has to be decoded
    // and judged.
    if (ascii && !lower.starts_with("xn--"))
        return is_ldh_label(lower) ? std::optional(lower) : std::nullopt;
    const auto points = decode_utf8(label);
    // The capital dotted I maps to "i" and a combining dot, which no user means.
    if (!points || points->find(U'\u0130') != std::u32string::npos)
        return std::nullopt;

    char* mapped = nullptr;
    const int status =
        idn2_lookup_u8(reinterpret_cast<const uint8_t*>(lower.c_str()), reinterpret_cast<uint8_t**>(&mapped),
                       IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
    // Owned before the status is looked at, so that each return below frees it. The status must be
    // tested first, since the pointer is null until libidn2 sets it.
    const IdnString a_label(mapped);
    // Mapping can change the length or the characters, so the result is checked again; one that
    // came out with a dot in it is refused, which keeps one piece one label.
    if (status != IDN2_OK || !is_ldh_label(a_label.get()))
        return std::nullopt;
    char* decoded = nullptr;
    // Judged by the decoded letters, so a label typed as "xn--..." gets the same check as one
    // typed in its own script.
    const IdnString u_label(idn2_to_unicode_8z8z(a_label.get(), &decoded, 0) == IDN2_OK ? decoded : nullptr);
    if (!u_label || looks_deceptive(u_label.get()))
        return std::nullopt;
    // Punycode input is compared with the punycode result, other input with the decoded name.
    // "Bücher" lowers to "bücher" and passes; "ab" and "c" with a soft hyphen between them map to
    // "abc" but keep the hyphen as written, and are refused.
    if (spelling == Spelling::as_written &&
        (ascii ? a_label.get() != lower : u_label.get() != as_written(*points)))
        return std::nullopt;
    return std::string(a_label.get());
}

} // namespace

// The result points into the caller's text and lives no longer than it does.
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
        // Checked before the continuation bytes are read, so a sequence cut off at the end never
        // reads past the text.
        if (i + len > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Indexed by sequence length, the smallest code point that needs it. C0 AF decodes to
        // 0x2F, below 0x80, and is refused as overlong; ED A0 80 gives 0xD800, a surrogate.
        static constexpr char32_t min_for_length[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min_for_length[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {

bool is_direction_control(char32_t cp) {
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F ||
           cp == 0x061C;
}

// Expects a valid code point, as decode_utf8 yields, and checks nothing itself. U+0131 takes one
// continuation byte: 0xC0 | 4 is C4, then 0x80 | 0x31 is B1.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return;
    }
    const int continuation = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
    static constexpr unsigned char lead[] = {0, 0xC0, 0xE0, 0xF0};
    out.push_back(static_cast<char>(lead[continuation] | (cp >> (6 * continuation))));
    for (int k = continuation - 1; k >= 0; --k)
        out.push_back(static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F)));
}

} // namespace

bool has_direction_control(const std::u32string& points) {
    return std::ranges::any_of(points, is_direction_control);
}

std::string without_direction_controls(const std::u32string& points) {
    std::string out;
    for (const char32_t cp : points) {
        if (!is_direction_control(cp))
            append_utf8(out, cp);
    }
    return out;
}

std::optional<std::string> normalize_label(std::string_view label) {
    return to_ascii_label(label, Spelling::as_written);
}

std::optional<std::string> normalize_suffix(std::string_view suffix) {
    std::string joined;
    std::size_t start = 0;
    while (true) {
        // Nothing is trimmed here, unlike in normalize_domain: ".com" and "com." each leave an
        // empty label and are refused.
        const std::size_t dot = suffix.find('.', start);
        const auto label =
            to_ascii_label(suffix.substr(start, dot == std::string_view::npos ? suffix.npos : dot - start),
                           Spelling::as_written);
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

namespace {

// Made once; libpsl's context is only read afterwards.
const psl_ctx_t* suffix_list() {
    // Can still be null when neither source gives a list; is_listed_suffix then answers false, and
    // registrable_domain takes the last label alone as the suffix.
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

} // namespace

bool is_listed_suffix(std::string_view suffix) {
    const psl_ctx_t* list = suffix_list();
    // libpsl reads up to a terminating zero, which a string_view does not promise.
    const std::string text(suffix);
    return list != nullptr &&
           psl_is_public_suffix2(list, text.c_str(), PSL_TYPE_ICANN | PSL_TYPE_NO_STAR_RULE) != 0;
}

std::optional<std::string> registrable_domain(std::string_view name) {
    const psl_ctx_t* list = suffix_list();
    std::vector<std::size_t> starts = {0};
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '.')
            starts.push_back(i + 1);
    }
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        const std::string ending(name.substr(*start));
        // The default rule stays on here, so an unlisted last label counts as a suffix and the
        // label before it is kept with it.
        const bool suffix = list ? psl_is_public_suffix2(list, ending.c_str(), PSL_TYPE_ICANN) != 0
                                 : ending.find('.') == std::string::npos;
        if (!suffix)
            return ending;
    }
    return std::nullopt;
}

std::optional<std::string> normalize_domain(std::string_view text) {
    text = trim_blanks(text);
    // One dot only: "example.com.." still ends in an empty label and is refused.
    if (!text.empty() && text.back() == '.')
        text.remove_suffix(1); // the root's dot
    // A rough bound of 1012 bytes before any label is mapped, since UTF-8 input may be longer than
    // its ASCII form; the exact limit is applied to the joined name at the end.
    if (text.empty() || text.size() > 4 * max_name_length)
        return std::nullopt;

    std::vector<std::string> labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const auto piece = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        auto label = to_ascii_label(piece, Spelling::mapped);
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
