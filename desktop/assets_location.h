#pragma once

#include <QString>

// The packaged assets folder: `configured` (VADE_ASSETS_DIR) when set; else the build's assets/ beside
// bin/; else the installed one, `installed_relative` from the program's folder (share/vade/assets
// of the install prefix). When neither holds the template database, the build's, so that errors name it.
QString find_assets_folder(const QString& configured, const QString& program_folder,
                           const QString& installed_relative);
