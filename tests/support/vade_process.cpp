/*
 * Builds the path and the environment with which tests start `vade` as a separate process.
 */
#include "vade_process.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QString vade_binary() {
    return QCoreApplication::applicationDirPath() + u"/vade"_s;
}

QProcessEnvironment vade_environment(std::initializer_list<const char*> without) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : without)
        environment.remove(QString::fromLatin1(name));
    // Inserted after the removals, so it is set even when `without` names this variable.
    environment.insert(u"VADE_CERTIFICATE_RESOLVE"_s, u"*=127.0.0.1:1"_s);
    return environment;
}
