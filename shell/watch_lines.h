#pragma once

// The resource lines of the registry's changes and of the web certificates, by what they say.
namespace watch_lines {

// The registry's changes: the detail panel's caption and its words, and what a notification says.
inline constexpr int kHistoryCaption = 382;
inline constexpr int kNoChanges = 383;
inline constexpr int kRegistrarChanged = 384;   // %1 before, %2 after
inline constexpr int kNameServersChanged = 385; // %1 before, %2 after
inline constexpr int kLockRemoved = 386;
inline constexpr int kOnHold = 387;
inline constexpr int kStatusAdded = 388;   // %1 the status in plain words
inline constexpr int kStatusRemoved = 389; // %1 the status in plain words
inline constexpr int kSigningOn = 390;
inline constexpr int kSigningOff = 391;
inline constexpr int kExpiryEarlier = 392; // %1 before, %2 after
inline constexpr int kHistoryLine = 393;   // %1 the date, %2 the change
inline constexpr int kChangeTitle = 394;   // after the domain's name

// The web certificates: the detail panel's captions and words, the row's days, the reminders.
inline constexpr int kCertificateCaption = 395;
inline constexpr int kCertificateRemindersCaption = 396;
inline constexpr int kAnotherHostCaption = 397;
inline constexpr int kAddHost = 398;
inline constexpr int kNotChecked = 399;
inline constexpr int kUnreachable = 400;
inline constexpr int kNoCertificate = 401;
inline constexpr int kExpired = 402;
inline constexpr int kWrongName = 403;
inline constexpr int kUntrusted = 404;
inline constexpr int kValid = 405;          // the certificate has no fault
inline constexpr int kValidUntil = 406;     // %1 the date, %2 the days left
inline constexpr int kIssuedBy = 407;       // %1 the issuer
inline constexpr int kCovers = 408;         // %1 the names, joined with ", "
inline constexpr int kCheckedOn = 409;      // %1 the date
inline constexpr int kHostHeading = 410;    // %1 host:port, before what was found there
inline constexpr int kRowDays = 411;        // %1 the days left: the row's mark
inline constexpr int kReminderTitle = 412;  // after the domain's name
inline constexpr int kReminderBodies = 413; // 14, 7, 3 and 1 days before, four lines
inline constexpr int kHostRefused = 417;    // an alert: what was typed is no host:port
inline constexpr int kHostAdded = 418;      // an alert: the pair is checked now
inline constexpr int kHostKnown = 419;      // an alert: the pair is checked already
inline constexpr int kServedUnder = 420;    // %1 the host that served it ("www." and the name)
inline constexpr int kHostRemove = 421;     // %1 host:port, on the button that removes that pair
// Under the add field and button while every slot for another host is taken; %1 how many there are.
inline constexpr int kHostsFull = 289;

} // namespace watch_lines
