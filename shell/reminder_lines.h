#pragma once

// The resource lines of the reminders rebuilt from the records, the restore and the backup.
namespace reminder_lines {

// Reminders that could not be kept on the device.
inline constexpr int kRemindersMissing = 192;

} // namespace reminder_lines
