#pragma once

#include "platform/app_services.h"
#include "platform/clock.h"
#include "platform/date_picker.h"
#include "platform/file_chooser.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/notifications.h"

namespace platform {

// The device as the app sees it; the front end or a test supplies each part.
struct Platform {
    Clock& clock;
    AppServices& services;
    Http& http;
    Log& log;
    DatePicker& date_picker;
    Notifications& notifications;
    FileChooser& files;
};

} // namespace platform
