#pragma once

#include "platform/clock.h"
#include "platform/http.h"
#include "platform/log.h"
#include "shell/localizations.h"
#include "storage/veritabani.h"
#include "tracking/notification_manager.h"

#include <QString>
#include <functional>

namespace yenileme {

// A bounded refresh without a screen, for a timer that runs while the app is closed: asks for at
// most `en_cok` due domains at the refresh's pace, and stops at `sure_ms` whatever is left. Reminders
// speak the stored language. `bekle(ms)` lets the device work for up to that long (its HTTP answers
// arrive there). Returns how many names were asked.
int toplu_yenile(veritabani& db, Localizations& texts, platform::Clock& clock, platform::Http& http,
                 platform::Log& log, NotificationManager& notifications, const QString& server_url,
                 int en_cok, qint64 sure_ms, const std::function<void(qint64 ms)>& bekle);

} // namespace yenileme
