#pragma once

#include "platform/platform.h"
#include "shell/link_settings.h"
#include "shell/localizations.h"
#include "shell/shared_state.h"
#include "storage/day_writer.h"
#include "storage/veritabani.h"

#include <QString>

namespace channels {
class DeliveryWorker;
}

// Everything that lives as long as the process and outlives screen rebuilds: the device, the shared
// controller state, the database connection and the text cache. Each test makes a fresh one.
class ProcessContext {
public:
    ProcessContext(platform::Platform device, QString server_base_url)
        : platform(device), server_url(std::move(server_base_url)), shared(device.clock.now()),
          db(shared.dosyayolu, device.log, [this] { rebuild_requested = true; }), days(shared.dosyayolu),
          localizations(device.services.assets_folder() + QStringLiteral("/lang"), device.log) {}
    ProcessContext(const ProcessContext&) = delete;
    ProcessContext& operator=(const ProcessContext&) = delete;

    platform::Platform platform;
    QString server_url;
    LinkSettings link_settings;
    SharedState shared;
    veritabani db;
    // The counted days go to the file on a connection of their own, off the frame.
    DayWriter days;
    Localizations localizations;
    // Set by `updateayar`; the app rebuilds the screen once the current handler has ended.
    bool rebuild_requested = false;
    // The reminders were brought in line with the records since the process started: a rebuilt screen
    // need not read every record again for that.
    bool reminders_reconciled = false;
    // A window (or a test of one) shows frames and lists the records; a command-line run has neither.
    bool window = true;
    // The sender of the e-mail and web hook channels; none where the front end has no such thing.
    channels::DeliveryWorker* channel_worker = nullptr;
};
