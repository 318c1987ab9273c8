// The window's Import of a large file, as a user runs it: the real window offscreen over the device's
// real parts (the reminder store in the data folder), the preview, then frames until the import has
// ended and the records are listed. bench/app/import-memory.sh runs it under /usr/bin/time for the peak.
//   window_import_memory DATA_FOLDER FILE.csv
#include "app/app.h"
#include "app_driver.h"
#include "desktop/date_dialog.h"
#include "desktop/desktop_notifications.h"
#include "desktop/file_dialog.h"
#include "desktop/main_window.h"
#include "desktop/qt_certificate_probe.h"
#include "desktop/qt_platform.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Nothing here waits for push messages.
class NoPush : public platform::PushMessaging {
public:
    void check_dependencies(Checked) override {}
    void start(TokenHandler, MessageHandler) override {}
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_import_memory DATA_FOLDER FILE.csv\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    QtClock clock;
    QtServices services(data, test_assets_folder());
    QtHttp http;
    QtLog log;
    DateDialog date_picker;
    FileDialog files;
    QtCertificateProbe certificates;
    DesktopNotifications notifications(data, clock, log, QDBusConnection(QStringLiteral("none")));
    QtLinks links(log);
    NoPush push;
    ProcessContext context(platform::Platform{clock, services, http, log, date_picker, notifications, links,
                                              push, files, certificates},
                           QStringLiteral("http://127.0.0.1:9"));
    App app(context);
    MainWindow window(app);
    app.start();
    window.show();
    window.frame();

    QElapsedTimer elapsed;
    elapsed.start();
    menuhareket& controller = app.screen().controller();
    if (!controller.csv_onizle(file))
        return 1;
    controller.csv_onayla_buton();
    int frames = 0;
    while (controller.aktarim_suruyor()) {
        window.frame();
        ++frames;
    }
    window.frame(); // the list of every record
    std::printf("%s; %d frames, %.1f s\n", controller.son_aktarim_yazildi() ? "stored" : "not stored", frames,
                static_cast<double>(elapsed.elapsed()) / 1000);
    return controller.son_aktarim_yazildi() && !controller.hatirlatmalar_eksik() ? 0 : 1;
}
