#include "desktop/command_line.h"

using namespace Qt::StringLiterals;

CommandLine parse_command_line(const QStringList& arguments, const QString& env_data_dir,
                               const QString& env_server_url) {
    CommandLine line;
    line.data_dir = env_data_dir;
    line.server_url = env_server_url;
    const std::pair<QString, QString*> options[] = {
        {u"--data-dir"_s, &line.data_dir},
        {u"--server"_s, &line.server_url},
        {u"--screenshot"_s, &line.screenshot},
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        bool known = false;
        for (const auto& [name, target] : options) {
            if (argument == name) {
                if (i + 1 >= arguments.size()) {
                    line.error = name + u" needs a value"_s;
                    return line;
                }
                *target = arguments[++i];
                known = true;
            } else if (argument.startsWith(name + u"="_s)) {
                *target = argument.mid(name.size() + 1);
                known = true;
            }
        }
        if (!known) {
            line.error = u"unknown option "_s + argument;
            return line;
        }
    }
    return line;
}

QString usage() {
    return u"usage: vade [--data-dir DIR] [--server URL] [--screenshot FILE]\n"
           u"  --data-dir DIR     the private data folder (also VADE_DATA_DIR)\n"
           u"  --server URL       the base URL of vade-server (also VADE_SERVER_URL)\n"
           u"  --screenshot FILE  run offscreen, save the window as a PNG once the records are shown, and quit\n"_s;
}
