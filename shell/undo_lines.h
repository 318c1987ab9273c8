#pragma once

// The resource lines of deleting with undo and of the market's answers to a withdrawal, by number.
namespace undo_lines {

inline constexpr int kUndo = 172;
inline constexpr int kManyDeleted = 173;
inline constexpr int kOfferStays = 174;
inline constexpr int kKeepRecord = 175;
inline constexpr int kDeleteAnyway = 176;
inline constexpr int kWithdrawalRefused = 177;
inline constexpr int kOfferNotRestored = 178;

inline constexpr int kFirst = kUndo;
inline constexpr int kCount = kOfferNotRestored - kFirst + 1;

} // namespace undo_lines
