#pragma once

// The text resource lines of the bar above the list and of the rows picked in it.
namespace browse::lines {

inline constexpr int kDomains = 2;  // "Domains"
inline constexpr int kHostings = 3; // "Hosting"
inline constexpr int kDelete = 24;
inline constexpr int kExport = 145; // "Export as CSV"

inline constexpr int kSearch = 292;
inline constexpr int kAllKinds = 293;
inline constexpr int kAnyExpiry = 294;
inline constexpr int kWithin = 295; // %1 days
inline constexpr int kOrders = 296; // four: days left, name, registrar, expiry
inline constexpr int kKindName = 300;
inline constexpr int kWithinName = 301;
inline constexpr int kOrderName = 302;
inline constexpr int kSelected = 303; // %1 rows

} // namespace browse::lines
