#pragma once

// The resource lines of the data folder's notices, by number.
namespace storage_notice_lines {

inline constexpr int kReadOnly = 216;
inline constexpr int kDamagedRecords = 217;
inline constexpr int kRemindersDamaged = 218; // %1: the name the damaged file is kept under
inline constexpr int kRemindersEmptied = 219;

} // namespace storage_notice_lines
