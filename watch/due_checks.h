#pragma once

#include "platform/certificate_probe.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "shell/localizations.h"
#include "storage/veritabani.h"
#include "tracking/notification_manager.h"
#include "tracking/reminder_reconcile.h"

#include <QTime>
#include <functional>

namespace watch {

// The certificate checks that are due, without a screen, for a timer that runs while the app is
// closed: at most `en_cok` at the usual pace, ending at `sure_ms` whatever is left; the reminders of
// a renewed certificate follow, in the stored language, at `at`. `bekle(ms)` lets the device work for
// up to that long (its answers arrive there). Returns how many certificates were checked.
int toplu_denetle(veritabani& db, Localizations& texts, platform::Clock& clock,
                  platform::CertificateProbe& probe, platform::Log& log, NotificationManager& notifications,
                  QTime at, int en_cok, qint64 sure_ms, const std::function<void(qint64 ms)>& bekle);

// The certificate reminders the records call for, in the stored language, for the reminders to be
// brought in line with the records without a screen.
reminders::Derived stored_language_reminders(veritabani& db, Localizations& texts, platform::Clock& clock,
                                             platform::Log& log, QTime at);

} // namespace watch
