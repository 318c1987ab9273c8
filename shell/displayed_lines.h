#pragma once

// The lines that name what the interface shows of fixed values: the two kinds of record, the two
// reasons a domain of a list is not added, the two withdrawal reasons, the version and the separator
// between a caption and its value; and the captions the panels lacked.
namespace displayed_lines {
inline constexpr int kDomain = 252;
inline constexpr int kHosting = 253;
inline constexpr int kNoRecord = 254;
inline constexpr int kTooLittleTime = 255;
inline constexpr int kSold = 256;
inline constexpr int kChangedMind = 257;
inline constexpr int kVersion = 258;
inline constexpr int kCaptioned = 259;
// The caption of a hosting account's provider (a domain's is its registrar, line 9).
inline constexpr int kHostingProvider = 260;
// What the hosting panels' date buttons say to a screen reader, beside the expiry date's line 233: two
// buttons of one panel that both said "Pick a date" could not be told apart.
inline constexpr int kPickRegistrationDate = 264;
} // namespace displayed_lines
