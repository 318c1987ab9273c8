#include "storage/filemanager.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace {

// Writes the copy under a temporary name and renames it into place, so that a copy cut short never
// leaves a half file that a later launch would take for the database.
bool copy_whole(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(in.readAll());
    return out.commit();
}

} // namespace

QByteArray filemanager::RereadFile(const QString& fileName, const QString& assets_folder,
                                   const QString& data_folder, platform::Log& log) {
    const QString destination = data_folder + QDir::separator() + fileName;
    const QString source = assets_folder + QDir::separator() + fileName;

    if (!QFile::exists(source)) {
        log.error(QStringLiteral("%1 is missing from the read-only assets folder %2; put it there.")
                      .arg(fileName, assets_folder));
    } else if (!copy_whole(source, destination)) {
        log.error(QStringLiteral("Could not copy %1 into the data folder %2.").arg(fileName, data_folder));
    }

    QFile copy(destination);
    if (!copy.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            (QStringLiteral("Cannot read ") + destination + QStringLiteral(": ") + copy.errorString())
                .toStdString());
    return copy.readAll();
}
