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

} // namespace settings_lines
