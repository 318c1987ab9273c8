#pragma once

#include "channels/delivery_pass.h"
#include "platform/log.h"
#include "shell/localizations.h"

#include <QDateTime>

// The channels as a command-line run uses them: the settings of the data folder, its keyring entries
// (else the file), the interface language's words. Logs each outcome; blocks while it sends.
channels::PassReport deliver_on_channels(const QString& data_dir, Localizations& texts, int dil,
                                         const QDateTime& now, platform::Log& log);

// What a pass did, one line each, for a log.
void log_report(const channels::PassReport& report, platform::Log& log);
