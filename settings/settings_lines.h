#pragma once

// The text resource lines of the settings panel.
namespace settings_lines {

inline constexpr int kBack = 18;
inline constexpr int kSave = 19;
inline constexpr int kSettings = 304; // the side menu's item and the panel's title
inline constexpr int kServer = 305;
inline constexpr int kReminderTime = 306;
inline constexpr int kBackUp = 307;
inline constexpr int kRestore = 308;
inline constexpr int kDataFolder = 309;
inline constexpr int kBadServer = 310;
inline constexpr int kRestored = 311;
// Why a restore did not take place, after "The file could not be read." (exchange_lines::kCannotRead).
inline constexpr int kRestoreNotADatabase = 278;
inline constexpr int kRestoreNotVade = 279;
inline constexpr int kRestoreRefusedValue = 280;
inline constexpr int kRestoreInUse = 281;
inline constexpr int kRestoreUnreadable = 282;
// Alone: the backup was read, but the data folder could not be written.
inline constexpr int kRestoreNotWritten = 283;
// The records are restored, but not the key that withdraws the market offers made elsewhere.
inline constexpr int kRestoredWithoutKey = 284;

} // namespace settings_lines
