#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vade::server {

// The name as it goes upstream: trimmed, lower-case ASCII, every non-ASCII label in punycode
// ("xn--..."). Empty when the text is not a plausible registrable domain name; such a name is never
// sent to a registry.
std::optional<std::string> normalize_domain(std::string_view text);

// One label (no dots) in its ASCII form: letters, digits and hyphens, 1 to 63 characters, not
// beginning or ending with a hyphen; a non-ASCII label is converted to punycode first. Empty when
// the label is not valid.
std::optional<std::string> normalize_label(std::string_view label);

// An offer's extension: one or more labels joined by single dots ("com", "com.tr", "co.uk"), each
// label as normalize_label makes it. Empty when a label is missing or not valid.
std::optional<std::string> normalize_suffix(std::string_view suffix);

// RFC 3492 encoding of a sequence of code points, without the "xn--" prefix.
std::optional<std::string> punycode_encode(const std::u32string& code_points);

// Code points of valid UTF-8 text (no overlong forms, no surrogates); empty on invalid input.
std::optional<std::u32string> decode_utf8(std::string_view text);

// Number of code points of valid UTF-8 text.
std::optional<std::size_t> utf8_length(std::string_view text);

// The text without leading and trailing blanks (spaces, tabs, line breaks).
std::string_view trim_blanks(std::string_view text);

} // namespace vade::server
