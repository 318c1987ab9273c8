#include "desktop/data_commands.h"

#include "app/app.h"
#include "desktop/date_dialog.h"
#include "desktop/desktop_notifications.h"
#include "desktop/file_dialog.h"
#include "desktop/qt_certificate_probe.h"
#include "desktop/qt_platform.h"
#include "exchange/files.h"
#include "storage/backup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Answers that never come must not keep the command running: every name has this long at most.
constexpr qint64 kLookupAllowanceMs = 60'000;
constexpr qint64 kFrameWaitMs = 50;

void say(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
}

int fail(const QString& text) {
    std::fprintf(stderr, "vade: %s\n", text.toUtf8().constData());
    return 1;
}

// Errors reach standard error; the app's running commentary would drown the preview.
class ErrorLog : public platform::Log {
public:
    void info(const QString&) override {}
    void error(const QString& line) override { log_.error(line); }

private:
    QtLog log_;
};

// A command-line run ends long before a push message could reach it, so it does not register.
class NoPushRegistration : public platform::PushMessaging {
public:
    void check_dependencies(Checked) override {}
    void start(TokenHandler, MessageHandler) override {}
};

// Runs the app's frames until `done` says so or the deadline has passed; false after the deadline.
bool run_frames(App& app, const std::function<bool()>& done, QDeadlineTimer deadline) {
    QEventLoop loop;
    app.on_answer([&loop] { loop.quit(); });
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        app.frame();
        if (done())
            break;
        const qint64 wait = std::clamp<qint64>(app.due_in_ms().value_or(kFrameWaitMs), 0, kFrameWaitMs);
        QTimer::singleShot(wait, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The app as a command runs it: no window, errors on standard error, reminders in the store that the
// window and --deliver-due show them from.
struct CommandApp {
    CommandApp(const QString& data_dir, const QString& assets_dir, const QString& server_url)
        : services(data_dir, assets_dir), notifications(data_dir, clock, log), links(log),
          context(platform::Platform{clock, services, http, log, date_picker, notifications, links, push,
                                     files, certificates},
                  server_url),
          app(context) {
        context.window = false;
        app.start();
    }
    menuhareket& controller() { return app.screen().controller(); }
    QString text(QStringView name) { return app.screen().tree().find(name)->text(); }

    QtClock clock;
    QtServices services;
    QtHttp http;
    ErrorLog log;
    DateDialog date_picker;
    FileDialog files;
    QtCertificateProbe certificates;
    DesktopNotifications notifications;
    QtLinks links;
    NoPushRegistration push;
    ProcessContext context;
    App app;
};

int import_csv(const CommandLine& line, const QString& data_dir, const QString& assets_dir,
               const QString& server_url) {
    CommandApp run(data_dir, assets_dir, server_url);
    menuhareket& controller = run.controller();
    if (!controller.csv_onizle(line.import_csv))
        return fail(run.text(u"kullaniciuyaripaneli_mesaj"));
    say(run.text(u"cop_ozet"));
    if (const QString wrong = run.text(u"cop_hatalar"); !wrong.isEmpty())
        say(wrong);
    if (!line.yes) {
        say(u"Nothing has been stored. Run again with --yes to import."_s);
        return 0;
    }
    // The first frame brings the reminders in line with the records as they are, before the import's
    // transaction is open (a look inside it would see records not yet committed).
    run.app.frame();
    const int names = controller.aktarim_bekleyen_sorgular();
    controller.csv_onayla_buton();
    // Only the lookups wait on others; storing goes on, however many lines, until it is done.
    const QDeadlineTimer deadline(kLookupAllowanceMs + names * 1000LL);
    if (!run_frames(
            run.app, [&controller] { return !controller.aktarim_sorguluyor(); }, deadline)) {
        run.app.quit();
        return fail(u"the lookups did not end in time; nothing has been stored"_s);
    }
    run_frames(
        run.app, [&controller] { return !controller.aktarim_suruyor(); },
        QDeadlineTimer(QDeadlineTimer::Forever));
    const bool stored = controller.son_aktarim_yazildi();
    const bool reminders_kept = !controller.hatirlatmalar_eksik();
    if (stored && !reminders_kept) {
        run.app.quit();
        return fail(run.text(u"kullaniciuyaripaneli_mesaj"));
    }
    say(run.text(u"kullaniciuyaripaneli_mesaj"));
    for (const domainsonucListesi& r : run.context.shared.domainsonuc)
        say(u"  %1: %2"_s.arg(r.domain, r.sebep));
    run.app.quit();
    return stored ? 0 : 1;
}

int restore(const CommandLine& line, const QString& data_dir, const QString& assets_dir,
            const QString& server_url) {
    const backup::Restored restored =
        backup::restore_database(line.restore, data_dir + u"/manager.db"_s, assets_dir + u"/manager.db"_s,
                                 QDateTime::currentDateTime());
    if (!restored.error.isEmpty())
        return fail(restored.error);
    if (!restored.kept.isEmpty())
        say(u"The database as it was is kept in %1"_s.arg(restored.kept));
    // The reminders follow the restored records: those of the records replaced are cancelled.
    CommandApp run(data_dir, assets_dir, server_url);
    const bool reminders_kept = run.controller().hatirlatmalari_uzlastir();
    run.app.quit();
    if (!reminders_kept)
        return fail(u"restored from %1, but "_s.arg(line.restore) + run.text(u"kullaniciuyaripaneli_mesaj"));
    say(u"Restored from %1. An open Vade window lists the restored records at once."_s.arg(line.restore));
    return 0;
}

} // namespace

int run_data_command(const CommandLine& line, const QString& data_dir, const QString& assets_dir,
                     const QString& server_url) {
    const QString database = data_dir + u"/manager.db"_s;
    if (!line.import_csv.isEmpty())
        return import_csv(line, data_dir, assets_dir, server_url);
    if (!line.restore.isEmpty())
        return restore(line, data_dir, assets_dir, server_url);
    if (!line.backup.isEmpty()) {
        if (const QString error = backup::backup_database(database, line.backup); !error.isEmpty())
            return fail(error);
        say(u"Backed up to %1"_s.arg(line.backup));
        return 0;
    }
    if (!QFile::exists(database))
        return fail(u"there is no database in %1 yet: open Vade once, or give --data-dir"_s.arg(data_dir));
    ErrorLog log;
    veritabani db(data_dir, log, {});
    const QDateTime now = QDateTime::currentDateTime();
    const bool csv = !line.export_csv.isEmpty();
    const QString file = csv ? line.export_csv : line.export_ics;
    if (const QString error =
            csv ? exchange::export_csv(db, file, now) : exchange::export_calendar(db, file, now);
        !error.isEmpty())
        return fail(error);
    say(u"Written to %1"_s.arg(file));
    return 0;
}
