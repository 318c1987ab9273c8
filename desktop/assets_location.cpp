/*
 * Chooses the assets folder; a configured one is returned as it is, without a look at what it
 * holds.
 */
#include "desktop/assets_location.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

QString find_assets_folder(const QString& configured, const QString& program_folder,
                           const QString& installed_relative) {
    if (!configured.isEmpty())
        return configured;
    const QDir program(program_folder);
    // From /opt/vade/bin this gives /opt/vade/assets; cleanPath removes the "..".
    const QString built = QDir::cleanPath(program.absoluteFilePath(u"../assets"_s));
    const QString installed = QDir::cleanPath(program.absoluteFilePath(installed_relative));
    for (const QString& folder : {built, installed})
        if (QFile::exists(folder + u"/manager.db"_s))
            return folder;
    return built;
}
