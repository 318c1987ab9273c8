#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vade::server {

// The name as it goes upstream: trimmed, lower-case ASCII, every non-ASCII label mapped as
// registries map it (IDNA 2008 with UTS 46: fullwidth letters become ASCII, soft hyphens go) and
// in punycode ("xn--..."). A lookup asks about the name the registry will answer for, so a mapped
// spelling is accepted as its mapped form. Empty when the text is not a plausible registrable
// domain name, holds invalid punycode, or mixes scripts in a label ("cоm" with a Cyrillic "о");
// such a name is never sent to a registry.
std::optional<std::string> normalize_domain(std::string_view text);

// One label (no dots) in its ASCII form: letters, digits and hyphens, 1 to 63 characters, not
// beginning or ending with a hyphen; a non-ASCII label is mapped and converted to punycode first.
// An offer shows the label as it was sent, so here only spellings that read as their mapped form
// pass: fullwidth letters or a soft hyphen would show buyers a name other than the one for sale.
// Empty when the label is not valid, deceptive, or spelled otherwise than it maps.
std::optional<std::string> normalize_label(std::string_view label);

// An offer's extension: one or more labels joined by single dots ("com", "com.tr", "co.uk"), each
// label as normalize_label makes it. Empty when a label is missing or not valid.
std::optional<std::string> normalize_suffix(std::string_view suffix);

// The registrable domain of a name as normalize_domain makes it: the shortest ending that is no
// public suffix by the registries' section of the Public Suffix List ("www.example.co.uk" is
// "example.co.uk"; "bar.ck" is a suffix by "*.ck", "www.ck" is registrable by its exception). The
// list is the system's, the newer of the installed file and libpsl's built-in copy. Empty when the
// name is itself a public suffix.
std::optional<std::string> registrable_domain(std::string_view name);

// True when the registries' section of that list names the suffix itself ("com", "com.tr"), not
// only its default rule that takes any last label for one: "evil-phish" and "123" are suffixes
// nowhere, and a name under them is not for sale.
bool is_listed_suffix(std::string_view suffix);

// Code points of valid UTF-8 text (no overlong forms, no surrogates); empty on invalid input.
std::optional<std::u32string> decode_utf8(std::string_view text);

// True when the text holds a character that turns the direction of what follows (the embeddings,
// overrides and isolates, and the direction marks), which can make a contact or a registrar read
// otherwise than it is.
bool has_direction_control(const std::u32string& points);
// The text in UTF-8 without those characters.
std::string without_direction_controls(const std::u32string& points);

// The text without leading and trailing blanks (spaces, tabs, line breaks).
std::string_view trim_blanks(std::string_view text);

} // namespace vade::server
