#pragma once

// The resource lines of the scheduled refresh, by what they say.
namespace refresh_lines {

// The row marks "renewed", "not renewed yet", "released", in that order.
inline constexpr int kRowMarks = 121;
inline constexpr int kStatusCaption = 124;
inline constexpr int kActive = 125;
inline constexpr int kTransferLocked = 126;
inline constexpr int kProtected = 127;
inline constexpr int kOnHold = 128;
inline constexpr int kGrace = 129;
inline constexpr int kRedemption = 130;
inline constexpr int kPendingDelete = 131;
inline constexpr int kRestoreUntil = 132;
inline constexpr int kReleasedOn = 133;
inline constexpr int kNotRegistered = 134;
inline constexpr int kNotChecked = 135;
inline constexpr int kCheckedOn = 136;
inline constexpr int kRenewedFromTo = 137;
// The status words of the detail panel, from kActive to kRenewedFromTo.
inline constexpr int kPanelWordCount = kRenewedFromTo - kActive + 1;

} // namespace refresh_lines
