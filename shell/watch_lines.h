#pragma once

// The resource lines of the registry's changes and of the web certificates, by what they say.
namespace watch_lines {

// The registry's changes: the detail panel's caption and its words, and what a notification says.
inline constexpr int kHistoryCaption = 382;
inline constexpr int kNoChanges = 383;
inline constexpr int kRegistrarChanged = 384;   // %1 before, %2 after
inline constexpr int kNameServersChanged = 385; // %1 before, %2 after
inline constexpr int kLockRemoved = 386;
inline constexpr int kOnHold = 387;
inline constexpr int kStatusAdded = 388;   // %1 the status in plain words
inline constexpr int kStatusRemoved = 389; // %1 the status in plain words
inline constexpr int kSigningOn = 390;
inline constexpr int kSigningOff = 391;
inline constexpr int kExpiryEarlier = 392; // %1 before, %2 after
inline constexpr int kHistoryLine = 393;   // %1 the date, %2 the change
inline constexpr int kChangeTitle = 394;   // after the domain's name

} // namespace watch_lines
