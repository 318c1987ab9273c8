#pragma once

// The resource lines of the multi-domain results, typed dates, the screen reader's names and the
// contact fallback, by what they say.
namespace desktop_lines {

// A multi-domain run's end: "%1 added", then the results' reasons for names not looked up.
inline constexpr int kAdded = 272;
inline constexpr int kRepeated = 273;
inline constexpr int kAlreadyStored = 274;
// A date typed into a field that cannot be read: "%1" the text, "%2" an example.
inline constexpr int kDateUnreadable = 275;
// What a screen reader says of the date picker's month arrows.
inline constexpr int kPreviousMonth = 276;
inline constexpr int kNextMonth = 277;
// A contact address that nothing on the desktop opens: why it is shown, its button, and the copy done.
inline constexpr int kContactFallback = 285;
inline constexpr int kContactCopy = 286;
inline constexpr int kContactCopied = 287;
// The default action of a shown reminder, which opens its record.
inline constexpr int kOpenReminder = 288;

} // namespace desktop_lines
