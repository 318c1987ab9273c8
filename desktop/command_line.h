#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
    QString data_dir;         // empty: the platform's application data folder
    QString server_url;       // empty: the build setting
    QString screenshot;       // empty: open the window
    QStringList press;        // buttons to press, in order, before the screenshot is taken
    bool deliver_due = false; // show the due reminders and quit, without a window
    QString error;            // set when the arguments cannot be used
};

// Reads `--data-dir DIR`, `--server URL`, `--screenshot FILE` and `--press NAME` (also as
// --name=value) and the flag `--deliver-due`; the environment variables VADE_DATA_DIR and VADE_SERVER_URL
// stand in for the first two.
CommandLine parse_command_line(const QStringList& arguments, const QString& env_data_dir,
                               const QString& env_server_url);

QString usage();
