#pragma once

// The resource lines of the reminders rebuilt from the records, the restore, the backup and the keys.
namespace reminder_lines {

// Reminders that could not be kept on the device.
inline constexpr int kRemindersMissing = 192;
// The progress of an import's store: "%1 / %2" records, then reminders.
inline constexpr int kRecordsStored = 193;
inline constexpr int kRemindersSet = 194;
// An owner key file that held no key, moved aside at start-up ("%1" its new name).
inline constexpr int kOwnerKeyKeptAside = 195;

} // namespace reminder_lines
