/*
 * Reads and writes named secrets in one small text file, and puts a keyring in front of that file
 * when there is one. Both file operations first parse the whole file into a map; a write then
 * changes one entry and replaces the file in a single step, so a failed write leaves the old one
 * standing. The vault tries the keyring first and falls through to the file.
 */
#include "channels/secret_store.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace channels {

namespace {

// One "name = value" a line, the value percent-encoded so that no character of a secret breaks a line.
std::optional<QMap<QString, QString>> read_all(const QString& path, QString& error) {
    QMap<QString, QString> secrets;
    QFile file(path);
    // No file yet means no secrets rather than a failure, so the first write starts from an empty
    // map.
    if (!file.exists())
        return secrets;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf(" = ");
        // The heading line has no " = " and gives -1, so it is dropped here, as is a line with an
        // empty name.
        if (equals > 0)
            secrets.insert(QString::fromUtf8(line.left(equals)),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(equals + 3))));
    }
    return secrets;
}

} // namespace

std::optional<QString> SecretFile::read(const QString& name, QString& error) {
    const auto secrets = read_all(QDir(folder_).filePath(QString::fromLatin1(kFileName)), error);
    if (!secrets)
        return std::nullopt;
    return secrets->value(name);
}

bool SecretFile::write(const QString& name, const QString& value, QString& error) {
    const QString path = QDir(folder_).filePath(QString::fromLatin1(kFileName));
    auto secrets = read_all(path, error);
    if (!secrets)
        return false;
    // Removing a secret that was never kept must not create or rewrite the file.
    if (value.isEmpty() && !secrets->contains(name))
        return true;
    if (value.isEmpty())
        secrets->remove(name);
    else
        secrets->insert(name, value);
    QByteArray text =
        "# Vade's channel secrets, kept here because no keyring answered. Readable by you only.\n";
    for (auto it = secrets->cbegin(); it != secrets->cend(); ++it)
        text += it.key().toUtf8() + " = " + it.value().toUtf8().toPercentEncoding() + '\n';
    QSaveFile file(path);
    // Private before a byte is written: the temporary file is what gets renamed into place.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(text) < 0 ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QString SecretVault::read(const QString& name, QString& error) {
    if (keyring_) {
        // A keyring failure stays in this local, so the caller's error speaks only of the file. An
        // empty answer falls through too.
        QString keyring_error;
        if (const std::optional<QString> kept = keyring_->read(name, keyring_error); kept && !kept->isEmpty())
            return *kept;
    }
    return file_.read(name, error).value_or(QString());
}

SecretVault::Kept SecretVault::write(const QString& name, const QString& value, QString& error) {
    if (keyring_ && keyring_->write(name, value, error)) {
        QString ignored;
        file_.write(name, QString(), ignored);
        return Kept::Keyring;
    }
    // Drops the keyring's message, so that a successful write to the file reports no error.
    error.clear();
    return file_.write(name, value, error) ? Kept::File : Kept::Nowhere;
}

} // namespace channels
