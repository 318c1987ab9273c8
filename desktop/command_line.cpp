#include "desktop/command_line.h"

#include <functional>

using namespace Qt::StringLiterals;

CommandLine parse_command_line(const QStringList& arguments, const QString& env_data_dir,
                               const QString& env_server_url) {
    CommandLine line;
    line.data_dir = env_data_dir;
    line.server_url = env_server_url;
    const std::pair<QString, std::function<void(const QString&)>> options[] = {
        {u"--data-dir"_s, [&](const QString& v) { line.data_dir = v; }},
        {u"--server"_s, [&](const QString& v) { line.server_url = v; }},
        {u"--screenshot"_s, [&](const QString& v) { line.screenshot = v; }},
        {u"--press"_s, [&](const QString& v) { line.press.append(v); }},
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--deliver-due"_s) {
            line.deliver_due = true;
            continue;
        }
        bool known = false;
        for (const auto& [name, take] : options) {
            if (argument == name) {
                if (i + 1 >= arguments.size()) {
                    line.error = name + u" needs a value"_s;
                    return line;
                }
                take(arguments[++i]);
                known = true;
            } else if (argument.startsWith(name + u"="_s)) {
                take(argument.mid(name.size() + 1));
                known = true;
            }
        }
        if (!known) {
            line.error = u"unknown option "_s + argument;
            return line;
        }
    }
    if (!line.press.isEmpty() && line.screenshot.isEmpty())
        line.error = u"--press goes with --screenshot"_s;
    else if (line.deliver_due && !line.screenshot.isEmpty())
        line.error = u"--deliver-due opens no window to take a screenshot of"_s;
    return line;
}

QString usage() {
    return u"usage: vade [--data-dir DIR] [--server URL] [--screenshot FILE [--press NAME]... | "
           u"--deliver-due]\n"
           u"  --data-dir DIR     the private data folder (also VADE_DATA_DIR)\n"
           u"  --server URL       the base URL of vade-server (also VADE_SERVER_URL)\n"
           u"  --screenshot FILE  run offscreen, save the window as a PNG once the records are shown, and "
           u"quit\n"
           u"  --press NAME       before the screenshot, press the button of this name (again for more)\n"
           u"  --deliver-due      show the reminders that are due, without a window, and quit\n"_s;
}
