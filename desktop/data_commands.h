#pragma once

#include "desktop/command_line.h"

#include <QString>

// The command line's exchange of the records with files (--export-csv, --import-csv, --export-ics,
// --backup, --restore), run without a window or a display. Prints what it did to standard output and
// what failed to standard error; the result is the process's exit status.
int run_data_command(const CommandLine& line, const QString& data_dir, const QString& assets_dir,
                     const QString& server_url);
