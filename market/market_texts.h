#pragma once

// The market's own texts, lines 111 to 119, by their place in `menuhareket::pazar_metni`.
namespace market_texts {

inline constexpr int kFirstLine = 111;
inline constexpr int kOfferedOrRefused = 0; // the answer "0" to an offer
inline constexpr int kRefused = 1;          // any other answer to an offer
inline constexpr int kNoExtension = 2;
inline constexpr int kAscendingText = 3;
inline constexpr int kDescendingText = 4;
inline constexpr int kNoOwnerKey = 5;
// What the market panel says while it has no row to show.
inline constexpr int kLoading = 6;
inline constexpr int kEmpty = 7;
inline constexpr int kUnavailable = 8;
inline constexpr int kCount = 9;

} // namespace market_texts
