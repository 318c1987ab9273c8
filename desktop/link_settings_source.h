#pragma once

#include "shell/link_settings.h"

#include <QProcessEnvironment>
#include <QStringList>

// The addresses the build was configured with.
LinkSettings built_in_link_settings();

// The user's settings file: "links.conf" in the app's configuration folder.
QString link_settings_file();

// `built_in`, replaced setting by setting first by the file's lines (`name = value`; '#' starts a
// comment line) and then by the environment (VADE_TELEFON_ADRESI and so on; set but empty clears
// one). A value whose scheme does not fit its setting, a line that cannot be read and an unknown name
// are each described in `problems` and change nothing. A missing file is no problem.
LinkSettings resolve_link_settings(LinkSettings built_in, const QString& file,
                                   const QProcessEnvironment& environment, QStringList& problems);
