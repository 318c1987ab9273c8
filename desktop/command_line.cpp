/*
 * Turns the program's arguments into a CommandLine and holds the usage text. Values from the
 * environment go in first and options overwrite them; after the loop, combinations that make no
 * sense together are turned down. A problem is reported through the `error` field, and since
 * fields read before it stay filled, `error` has to be looked at before the rest is used.
 */
#include "desktop/command_line.h"

#include <functional>

using namespace Qt::StringLiterals;

CommandLine parse_command_line(const QStringList& arguments, const QString& env_data_dir,
                               const QString& env_server_url) {
    CommandLine line;
    line.data_dir = env_data_dir;
    line.server_url = env_server_url;
    // Options that take a value: each name is paired with a function that stores the value in
    // `line`. Given twice, an option keeps its last value, except --press, which collects them in
    // order. A new option with a value needs only an entry here, plus its place in the checks
    // below and in usage().
    const std::pair<QString, std::function<void(const QString&)>> options[] = {
        {u"--data-dir"_s, [&](const QString& v) { line.data_dir = v; }},
        {u"--server"_s, [&](const QString& v) { line.server_url = v; }},
        {u"--screenshot"_s, [&](const QString& v) { line.screenshot = v; }},
        {u"--press"_s, [&](const QString& v) { line.press.append(v); }},
        {u"--window-size"_s,
         [&](const QString& v) {
             // "1200x800" gives 1200 and 800. "1200" has one part and gives the invalid QSize(),
             // and "ax800" gives a width of 0, as toInt returns 0 for what is no number; both are
             // turned down by the next check.
             const QStringList parts = v.split(u'x');
             const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
             if (size.width() <= 0 || size.height() <= 0)
                 line.error = u"--window-size takes WIDTHxHEIGHT in pixels, such as 1200x800"_s;
             line.window_size = size;
         }},
        {u"--export-csv"_s, [&](const QString& v) { line.export_csv = v; }},
        {u"--import-csv"_s, [&](const QString& v) { line.import_csv = v; }},
        {u"--export-ics"_s, [&](const QString& v) { line.export_ics = v; }},
        {u"--backup"_s, [&](const QString& v) { line.backup = v; }},
        {u"--restore"_s, [&](const QString& v) { line.restore = v; }},
    };
    // Starts at 1 because the first argument is the program's own name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--deliver-due"_s) {
            line.deliver_due = true;
            continue;
        }
        if (argument == u"--yes"_s) {
            line.yes = true;
            continue;
        }
        bool known = false;
        for (const auto& [name, take] : options) {
            if (argument == name) {
                // The value would be the next argument, so an option that comes last has none.
                if (i + 1 >= arguments.size()) {
                    line.error = name + u" needs a value"_s;
                    return line;
                }
                // Moves i past the value, so that the outer loop does not take it for an option.
                // `argument` still refers to the option's name, so the remaining entries are
                // compared with that.
                take(arguments[++i]);
                known = true;
            } else if (argument.startsWith(name + u"="_s)) {
                // For "--data-dir=/tmp/v" the name has 10 characters, so the value starts at 11,
                // after the "=". Only the first "=" divides, and a value may hold more of them.
                take(argument.mid(name.size() + 1));
                known = true;
            }
        }
        if (!known) {
            line.error = u"unknown option "_s + argument;
            return line;
        }
        // An option's function can turn its value down, as --window-size does; parsing stops at
        // the first such error.
        if (!line.error.isEmpty())
            return line;
    }
    // Each test counts as 0 or 1, so the sum is how many file commands were given.
    const int data_commands = static_cast<int>(!line.export_csv.isEmpty()) + !line.import_csv.isEmpty() +
                              !line.export_ics.isEmpty() + !line.backup.isEmpty() + !line.restore.isEmpty();
    // The checks form one chain, so only the first conflict is reported: --backup with both
    // --screenshot and --yes complains of the window, not of --yes. A lone --import-csv with --yes
    // passes them all.
    if (data_commands > 1)
        line.error =
            u"give one of --export-csv, --import-csv, --export-ics, --backup and --restore at a time"_s;
    else if (data_commands == 1 && (line.deliver_due || !line.screenshot.isEmpty()))
        line.error = u"a file command opens no window and delivers no reminders"_s;
    else if (line.yes && line.import_csv.isEmpty())
        line.error = u"--yes goes with --import-csv"_s;
    else if (!line.press.isEmpty() && line.screenshot.isEmpty())
        line.error = u"--press goes with --screenshot"_s;
    else if (line.deliver_due && !line.screenshot.isEmpty())
        line.error = u"--deliver-due opens no window to take a screenshot of"_s;
    return line;
}

// Kept by hand beside the parser: an option added above appears here only when its line is written
// too.
QString usage() {
    return u"usage: vade [--data-dir DIR] [--server URL] [--window-size WxH] [--screenshot FILE [--press "
           u"NAME]... | "
           u"--deliver-due | --export-csv FILE | --import-csv FILE [--yes] | --export-ics FILE | --backup "
           u"FILE | "
           u"--restore FILE]\n"
           u"  --data-dir DIR     the private data folder (also VADE_DATA_DIR)\n"
           u"  --server URL       the base URL of vade-server (also VADE_SERVER_URL)\n"
           u"  --screenshot FILE  run offscreen, save the window as a PNG once the records are shown, and "
           u"quit\n"
           u"  --press NAME       before the screenshot, press the button of this name (again for more;\n"
           u"                     hizmet_satiri opens the first record of the list,\n"
           u"                     satisakoybuton its sale button)\n"
           u"  --window-size WxH  open the window this many pixels wide and high (from 900 wide, the\n"
           u"                     open record shows beside the list)\n"
           u"  --deliver-due      show the reminders that are due, without a window, and quit\n"
           u"  --export-csv FILE  write every record to a CSV file\n"
           u"  --import-csv FILE  show what importing a CSV file would add; with --yes, add it\n"
           u"  --export-ics FILE  write the expiries and their reminders to an iCalendar file\n"
           u"  --backup FILE      copy the database to FILE, also while Vade is running\n"
           u"  --restore FILE     check a backup and put it in place of the database, keeping the old one\n"_s;
}
