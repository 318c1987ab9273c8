#pragma once

#include <QtGlobal>

// How much of a server's answer the app reads, and for how long. An answer past a bound is dropped
// whole, as if no connection could be made: a hostile or broken server can neither fill the memory
// nor hold a flow open.
namespace bounds {

// A WHOIS text is a few kilobytes; the largest registries stay far below this.
inline constexpr qint64 kLookupAnswerBytes = 64 * 1024;
// The market list: twice the 30,000 offers the server is measured with (3.6 MB) fit, a flood does not.
inline constexpr qint64 kMarketListBytes = 8 * 1024 * 1024;
// Every other answer ("1", "0", "hata") is a word.
inline constexpr qint64 kShortAnswerBytes = 4 * 1024;

// From the request to the last byte of the answer, however slowly the bytes come.
inline constexpr int kRequestDeadlineMs = 30'000;

} // namespace bounds
