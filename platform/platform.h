#pragma once

#include "platform/app_services.h"
#include "platform/certificate_probe.h"
#include "platform/clock.h"
#include "platform/date_picker.h"
#include "platform/file_chooser.h"
#include "platform/http.h"
#include "platform/links.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/push_messaging.h"

namespace platform {

// The device as the app sees it; the front end or a test supplies each part.
struct Platform {
    Clock& clock;
    AppServices& services;
    Http& http;
    Log& log;
    DatePicker& date_picker;
    Notifications& notifications;
    Links& links;
    PushMessaging& push;
    FileChooser& files;
    CertificateProbe& certificates;
};

} // namespace platform
