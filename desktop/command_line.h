#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

struct CommandLine {
    QString data_dir;         // empty: the platform's application data folder
    QString server_url;       // empty: the build setting
    QString screenshot;       // empty: open the window
    QStringList press;        // buttons to press, in order, before the screenshot is taken
    QSize window_size;        // invalid: the phone-like size
    bool deliver_due = false; // show the due reminders and quit, without a window
    // The records' exchange with files, each run without a window: at most one of these is set.
    QString export_csv;
    QString import_csv;
    bool yes = false; // store what --import-csv previews
    QString export_ics;
    QString backup;
    QString restore;
    bool has_data_command() const {
        return !(export_csv.isEmpty() && import_csv.isEmpty() && export_ics.isEmpty() && backup.isEmpty() &&
                 restore.isEmpty());
    }
    QString error; // set when the arguments cannot be used
};

// Reads `--data-dir DIR`, `--server URL`, `--screenshot FILE`, `--press NAME`, `--window-size WxH`,
// `--export-csv FILE`,
// `--import-csv FILE`, `--export-ics FILE`, `--backup FILE` and `--restore FILE` (also as --name=value)
// and the flags `--deliver-due` and `--yes`; the environment variables VADE_DATA_DIR and VADE_SERVER_URL
// stand in for the first two.
CommandLine parse_command_line(const QStringList& arguments, const QString& env_data_dir,
                               const QString& env_server_url);

QString usage();
