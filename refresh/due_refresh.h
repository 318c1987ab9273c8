#pragma once

#include "platform/clock.h"
#include "platform/http.h"
#include "platform/log.h"
#include "shell/localizations.h"
#include "storage/veritabani.h"
#include "tracking/notification_manager.h"

#include <QString>
#include <QTime>
#include <functional>

namespace yenileme {

// A bounded refresh without a screen, for a timer that runs while the app is closed: asks for at
// most `en_cok` due domains at the refresh's pace, and stops at `sure_ms` whatever is left. Reminders
// speak the stored language and fire at the chosen time of day `at`. `bekle(ms)` lets the device work
// for up to that long (its HTTP answers arrive there). Returns how many names were asked.
int toplu_yenile(veritabani& db, Localizations& texts, platform::Clock& clock, platform::Http& http,
                 platform::Log& log, NotificationManager& notifications, const QString& server_url, QTime at,
                 int en_cok, qint64 sure_ms, const std::function<void(qint64 ms)>& bekle);

// Sets every reminder again from the records, in the stored language at the chosen time of day `at`,
// as the window's start-up does: for a timer that finds the store lost (damaged or emptied) while the
// window is closed, so that what is due is still shown. False when some could not be set (logged).
bool hatirlatmalari_yeniden_kur(veritabani& db, Localizations& texts, platform::Clock& clock,
                                platform::Log& log, NotificationManager& notifications, QTime at);

} // namespace yenileme
