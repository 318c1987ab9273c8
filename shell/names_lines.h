#pragma once

// The resource lines of registries without dates, registrable names and international names.
namespace names_lines {

// The add-domain panel of a name whose registry publishes no expiry: why, and its date button.
inline constexpr int kUndatedExplanation = 232;
inline constexpr int kPickExpiry = 233;
// Why a name of a list or an import was not added.
inline constexpr int kReasonUndated = 234;
inline constexpr int kReasonLookalike = 235;
// Alerts: a lookalike name, a save before the expiry was picked, a public suffix typed alone.
inline constexpr int kLookalikeAlert = 236;
inline constexpr int kPickExpiryFirst = 237;
inline constexpr int kOnlySuffixAlert = 238;
// The detail panel's caption of the name as registries write it (its A-label).
inline constexpr int kAsciiFormCaption = 239;

} // namespace names_lines
