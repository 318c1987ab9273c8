#include "app/app.h"
#include "app/reminder_opening.h"
#include "channels/delivery_worker.h"
#include "channels/late_notice.h"
#include "desktop/assets_location.h"
#include "desktop/channel_delivery.h"
#include "desktop/command_line.h"
#include "desktop/data_commands.h"
#include "desktop/date_dialog.h"
#include "desktop/desktop_notifications.h"
#include "desktop/desktop_push.h"
#include "desktop/file_dialog.h"
#include "desktop/keyring_secrets.h"
#include "desktop/link_settings_source.h"
#include "desktop/main_window.h"
#include "desktop/private_files.h"
#include "desktop/qt_certificate_probe.h"
#include "desktop/qt_platform.h"
#include "desktop/reminder_wording.h"
#include "desktop/side_menu_slide.h"
#include "desktop/single_instance.h"
#include "refresh/due_refresh.h"
#include "settings/preferences.h"
#include "shell/desktop_lines.h"
#include "watch/due_checks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString assets_folder() {
    return find_assets_folder(qEnvironmentVariable("VADE_ASSETS_DIR"), QCoreApplication::applicationDirPath(),
                              QStringLiteral(VADE_INSTALLED_ASSETS));
}

LinkSettings link_settings(platform::Log& log) {
    QStringList problems;
    const LinkSettings settings = resolve_link_settings(built_in_link_settings(), link_settings_file(),
                                                        QProcessEnvironment::systemEnvironment(), problems);
    for (const QString& problem : problems)
        log.error(problem);
    return settings;
}

// The data folder of the command line, else the platform's; made when missing, private, and the app's
// files in it too. Empty when it cannot be.
QString data_folder(const CommandLine& line) {
    const bool ours = line.data_dir.isEmpty();
    const QString folder =
        ours ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : line.data_dir;
    if (const QString error = private_files::prepare_folder(folder, ours); !error.isEmpty()) {
        std::fprintf(stderr, "vade: %s\n", error.toUtf8().constData());
        return {};
    }
    private_files::tighten_files(folder);
    return QDir(folder).absolutePath();
}

// Runs `command` on the data folder without a window or a display.
int without_window(int argc, char* argv[], const CommandLine& line,
                   const std::function<int(const QString& data_dir)>& command) {
    QCoreApplication qt(argc, argv);
    QCoreApplication::setApplicationName(u"vade"_s);
    const QString data_dir = data_folder(line);
    if (data_dir.isEmpty())
        return 1;
    return command(data_dir);
}

// The command line and the environment first, then what the user set in the settings panel, then
// the build's default.
QString server_url(const CommandLine& line, const QString& data_dir) {
    if (!line.server_url.isEmpty())
        return line.server_url;
    const QString chosen = Preferences(data_dir).value(Preferences::kServerAddress);
    return chosen.isEmpty() ? QStringLiteral(VADE_DEFAULT_SERVER_URL) : chosen;
}

// A timer's run refreshes a few due domains first, so that a renewal since the app last ran cancels
// its reminders before they are shown; bounded, so that the timer never runs long.
constexpr int kDueRefreshNames = 20;
constexpr qint64 kDueRefreshMs = 60'000;
// And the web certificates that are due, as many as the same minute allows at their pace.
constexpr int kDueCertificates = 40;
constexpr qint64 kDueCertificatesMs = 60'000;

// Shows what is due, for a timer that runs while the app is closed.
int deliver_due(const QString& data_dir, const QString& server) {
    QtClock clock;
    QtLog log;
    DesktopNotifications notifications(data_dir, clock, log);
    Localizations texts(assets_folder() + u"/lang"_s, log);
    int dil = 100;
    notifications.word_when_shown(reminder_wording(data_dir, texts, [&dil] { return dil; }));
    // This run ends before anyone clicks; a window that is open then hears the click and opens the record.
    notifications.open_when_clicked(
        [&texts, &dil] {
            return texts.language(dil >= 0 && dil < Localizations::kLanguageCount ? dil : 1,
                                  desktop_lines::kOpenReminder);
        },
        [](std::int32_t) {});
    {
        QtHttp http;
        veritabani db(data_dir, log, {});
        NotificationManager manager(notifications);
        const std::optional<platform::LostReminders> lost = notifications.take_lost_reminders();
        const bool records = QFile::exists(data_dir + u"/manager.db"_s);
        const QTime reminder_at = Preferences(data_dir).reminder_time();
        if (records)
            db.ayar_oku(dil);
        // A store found damaged or emptied is set again before anything is due from it, or nothing
        // would be shown until the window next opens.
        if (lost && records) {
            log.error(lost->kept_as.isEmpty()
                          ? u"reminders.db was empty; the reminders are set again from the records"_s
                          : u"reminders.db was damaged and is kept as %1; the reminders are set again from "
                            u"the records"_s.arg(lost->kept_as));
            yenileme::hatirlatmalari_yeniden_kur(db, texts, clock, log, manager, reminder_at);
        }
        const auto wait = [](qint64 ms) {
            QEventLoop loop;
            QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
            loop.exec();
        };
        if (records) {
            yenileme::toplu_yenile(db, texts, clock, http, log, manager, server, reminder_at,
                                   kDueRefreshNames, kDueRefreshMs, wait);
            QtCertificateProbe certificates;
            watch::toplu_denetle(db, texts, clock, certificates, log, manager, reminder_at, kDueCertificates,
                                 kDueCertificatesMs, wait);
        }
    }
    notifications.set_footnote([&] {
        return channels::late_notice(data_dir, clock.now(), [&](int n) { return texts.language(dil, n); });
    });
    const DesktopNotifications::Delivery delivery = notifications.deliver_due();
    if (delivery.shown > 0)
        log.info(u"%1 reminders shown"_s.arg(delivery.shown));
    deliver_on_channels(data_dir, texts, dil, clock.now(), log);
    return 0;
}

void come_forward(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

constexpr int kQuickPng = 80;

// Saves the window once the first evaluation has been painted, or after 15 s whatever it shows. The
// named buttons are pressed first, and the window is given time for their slides to end.
void save_when_shown(MainWindow& window, App& app, const QString& file, const QStringList& press) {
    auto* poll = new QTimer(&window);
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, &window, [&window, &app, file, press, poll, waited] {
        const bool shown = app.screen().controller().evaluations() > 0;
        poll->setInterval(MainWindow::kFrameMs);
        if (!shown && waited->elapsed() < 15'000)
            return;
        poll->stop();
        delete waited;
        for (const QString& name : press) {
            ui::Element* button = app.screen().tree().find(name);
            // A row is no element of the tree until it is needed: the first one is asked for.
            ui::Element* list = app.screen().tree().find(u"hizmetlistesi");
            if (!button && name == u"hizmet_satiri" && list && list->row_count() > 0)
                button = &list->row(0);
            if (!button && name == u"satisakoybuton" && list && list->row_count() > 0)
                button = list->row(0).find(name);
            if (button) {
                button->click();
                window.frame();
            } else {
                std::fprintf(stderr, "vade: no button %s to press\n", name.toUtf8().constData());
            }
        }
        const int settle_ms = press.isEmpty() ? 0 : 2 * SideMenuSlide::kSlideMs;
        QTimer::singleShot(settle_ms, &window, [&window, file] {
            QCoreApplication::processEvents(); // lays out what the last frame changed
            // A light compression: a tenth of the time of the default, for a slightly larger file.
            if (!window.grab().save(file, "PNG", kQuickPng))
                std::fprintf(stderr, "vade: cannot save the screenshot to %s\n", file.toUtf8().constData());
            QCoreApplication::quit();
        });
    });
    // The first look right away: the first frame has usually evaluated already.
    poll->start(0);
}

} // namespace

int main(int argc, char* argv[]) {
    private_files::make_new_files_private();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = parse_command_line(arguments, qEnvironmentVariable("VADE_DATA_DIR"),
                                                qEnvironmentVariable("VADE_SERVER_URL"));
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "vade: %s\n%s", line.error.toUtf8().constData(), usage().toUtf8().constData());
        return 2;
    }
    if (line.deliver_due)
        return without_window(argc, argv, line, [&line](const QString& data_dir) {
            return deliver_due(data_dir, server_url(line, data_dir));
        });
    // The records' exchange with files.
    if (line.has_data_command())
        return without_window(argc, argv, line, [&line](const QString& data_dir) {
            return run_data_command(line, data_dir, assets_folder(), server_url(line, data_dir));
        });
    if (!line.screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a display Qt would abort; say what to do instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "vade: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "Run it on a desktop, or save a picture of it with --screenshot FILE.\n");
        return 1;
    }

    QApplication qt(argc, argv);
    QCoreApplication::setApplicationName(u"vade"_s);
    QGuiApplication::setDesktopFileName(u"app.vade.Vade"_s); // the window's icon and name on the desktop

    const QString data_dir = data_folder(line);
    if (data_dir.isEmpty())
        return 1;
    // A screenshot is a run of its own, offscreen: it neither waits for a window nor hands over to one.
    std::optional<SingleInstance> instance;
    if (line.screenshot.isEmpty()) {
        instance.emplace(instance_folder(qEnvironmentVariable("XDG_RUNTIME_DIR"), data_dir), data_dir);
        switch (instance->claim()) {
        case SingleInstance::Claim::First:
            break;
        case SingleInstance::Claim::HandedOver:
            return 0;
        case SingleInstance::Claim::NoAnswer:
            std::fprintf(stderr, "vade: Vade already runs on %s but does not answer\n",
                         data_dir.toUtf8().constData());
            return 1;
        }
    }
    const QString server = server_url(line, data_dir);

    QtClock clock;
    QtServices services(data_dir, assets_folder());
    QtHttp http;
    QtLog log;
    DateDialog date_picker;
    FileDialog files;
    QtCertificateProbe certificates;
    DesktopNotifications notifications(data_dir, clock, log);
    notifications.start();
    QtLinks links(log);
    DesktopPush push;
    ProcessContext context(platform::Platform{clock, services, http, log, date_picker, notifications, links,
                                              push, files, certificates},
                           server);
    context.link_settings = link_settings(log);
    notifications.word_when_shown(
        reminder_wording(data_dir, context.localizations, [&context] { return context.shared.dildegeri; }));
    channels::DeliveryWorker channel_worker(
        data_dir, [data_dir] { return std::make_unique<KeyringSecrets>(data_dir); });
    context.channel_worker = &channel_worker;
    notifications.set_footnote([&context, &clock, data_dir] {
        return channels::late_notice(data_dir, clock.now(), [&context](int n) {
            return context.localizations.language(context.shared.dildegeri, n);
        });
    });
    App app(context);
    MainWindow window(app);
    // A click on a reminder brings the window forward at its record.
    notifications.open_when_clicked(
        [&context] {
            return context.localizations.language(context.shared.dildegeri, desktop_lines::kOpenReminder);
        },
        [&app, &context, &window](std::int32_t reminder_id) {
            come_forward(window);
            if (open_reminded_record(app.screen().controller(), context.shared, reminder_id))
                window.request_frame();
        });
    if (line.window_size.isValid())
        window.resize(line.window_size);
    if (instance)
        QObject::connect(&*instance, &SingleInstance::raise_requested, &window, [&window, &log] {
            log.info(u"Another start asked for this window: it comes to the front"_s);
            come_forward(window);
        });
    app.start();
    window.frame(); // the first frame lists the records: the window opens with them
    window.show();
    if (!line.screenshot.isEmpty())
        save_when_shown(window, app, line.screenshot, line.press);
    const int status = qt.exec();
    app.quit();
    return status;
}
