#pragma once

#include "platform/log.h"

#include <QByteArray>
#include <QString>

// Copies packaged files into the private data folder.
struct filemanager {
    // Copies `fileName` from the read-only assets folder into the data folder and returns the copy's
    // content. A missing template is logged; when no copy exists afterwards the read-back throws.
    static QByteArray RereadFile(const QString& fileName, const QString& assets_folder,
                                 const QString& data_folder, platform::Log& log);
};
