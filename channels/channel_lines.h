#pragma once

// The text resource lines of the delivery channels: what their messages say and the settings panel's
// channel section.
namespace channel_lines {

inline constexpr int kSubject = 342;  // "%1 expires on %2"
inline constexpr int kName = 343;     // "Name: %1"
inline constexpr int kKind = 344;     // "Kind: %1"
inline constexpr int kExpiry = 345;   // "Expiry date: %1"
inline constexpr int kDaysLeft = 346; // "Days left: %1"
inline constexpr int kLeadTime = 347; // "Reminder: %1 days before the expiry"
inline constexpr int kFooter = 348;
inline constexpr int kDigestSubject = 349; // "%1" the count
inline constexpr int kDigestIntro = 350;
inline constexpr int kTestSubject = 351;
inline constexpr int kTestBody = 352;
inline constexpr int kHeading = 353;
inline constexpr int kMailOn = 354;
inline constexpr int kMailServer = 355;
inline constexpr int kPort = 356;
inline constexpr int kSecurity = 357;
inline constexpr int kImplicitTls = 358;
inline constexpr int kStartTls = 359;
inline constexpr int kUser = 360;
inline constexpr int kPassword = 361;
inline constexpr int kFrom = 362;
inline constexpr int kTo = 363;
inline constexpr int kTestMail = 364;
inline constexpr int kHookOn = 365;
inline constexpr int kHookAddress = 366;
inline constexpr int kHookFormat = 367;
inline constexpr int kJson = 368;
inline constexpr int kPlainText = 369;
inline constexpr int kTokenHeader = 370;
inline constexpr int kToken = 371;
inline constexpr int kTestHook = 372;
inline constexpr int kDigest = 373;
inline constexpr int kSave = 374;
inline constexpr int kSaved = 375;
inline constexpr int kTestSent = 376;
inline constexpr int kTestFailed = 377; // "%1" the reason
inline constexpr int kSecretsInFile = 378;
inline constexpr int kMailIncomplete = 379;
inline constexpr int kHookAddressWrong = 380;
inline constexpr int kLate = 381; // "%1" by e-mail, "%2" by web hook
// Above a server's reply when it refuses reminders for good, and what follows it.
inline constexpr int kMailRefused = 261;
inline constexpr int kHookRefused = 262;
inline constexpr int kRefusedUntilChanged = 263;

} // namespace channel_lines
