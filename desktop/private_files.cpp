#include "desktop/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace private_files {

namespace {

// The names the app gives its files, as QDir patterns.
const QStringList kAppFiles = {
    u"manager.db"_s, u"manager.db-*"_s, u"manager.db.*"_s, u"reminders.db"_s, u"reminders.db-*"_s,
    u"user.sav"_s,   u"owner.key"_s,    u"owner.key.*"_s,  u"vade-*.lock"_s,
};

// Takes away every right of the group and of others; true when none is left.
bool owner_only(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return true; // nothing to tighten, and a link's target is not the app's to change
    return (st.st_mode & 077) == 0 || ::chmod(path.constData(), st.st_mode & 0700) == 0;
}

} // namespace

void make_new_files_private() {
    ::umask(077);
}

QString prepare_folder(const QString& folder, bool ours) {
    const bool existed = QFileInfo(folder).isDir();
    if (!existed && !QDir().mkpath(folder))
        return u"cannot create the data folder %1"_s.arg(folder);
    if ((!existed || ours) && !owner_only(QFile::encodeName(folder)))
        return u"cannot make the data folder %1 private"_s.arg(folder);
    return {};
}

void tighten_files(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(kAppFiles, QDir::Files | QDir::Hidden | QDir::System))
        owner_only(QFile::encodeName(dir.filePath(name)));
}

} // namespace private_files
