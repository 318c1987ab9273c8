#pragma once

// The resource lines of the proof of control and the market's trust marks, by number.
namespace proof_lines {

inline constexpr int kRecordCaption = 312; // sbp_t7
inline constexpr int kCopy = 313;          // sbp_t8
inline constexpr int kCheckNow = 314;      // sbp_t9
// The answers to "check now", in the order of proof::answer_text.
inline constexpr int kFirstAnswer = 315;
inline constexpr int kAnswerCount = 11;
inline constexpr int kCopied = 326;
inline constexpr int kNotProven = 327; // the mark of a market offer whose holder was never proven
inline constexpr int kChecking = 328;

inline constexpr int kFirst = kRecordCaption;
inline constexpr int kCount = kChecking - kFirst + 1;

} // namespace proof_lines
