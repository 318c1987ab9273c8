#include "desktop/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char kRaise[] = "raise\n";

// The data folder names the instance: the same folder in two windows would mean two writers of it.
QString key(const QString& data_folder) {
    const QByteArray path = QDir(data_folder).canonicalPath().toUtf8();
    return u"vade-"_s +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

// A socket's address holds its path and a NUL in sun_path.
constexpr qsizetype kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

bool fits(const QString& path) {
    return QFile::encodeName(path).size() <= kLongestSocketPath;
}

QString socket_path(const QString& runtime_folder, const QString& data_folder, const QString& short_base) {
    const QString name = key(data_folder) + u".socket"_s;
    const QString folder = socket_folder(runtime_folder, name, short_base);
    return folder.isEmpty() ? QString() : folder + u"/"_s + name;
}

} // namespace

QString instance_folder(const QString& runtime_dir, const QString& data_folder) {
    return runtime_dir.isEmpty() ? data_folder : runtime_dir;
}

QString socket_folder(const QString& folder, const QString& name, const QString& short_base) {
    if (fits(folder + u"/"_s + name))
        return folder;
    const QString own = short_base + u"/vade-"_s + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // Not followed through a link: whoever made the link would choose the folder.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0 || !fits(own + u"/"_s + name))
        return {};
    return own;
}

SingleInstance::SingleInstance(const QString& runtime_folder, const QString& data_folder,
                               const QString& short_base)
    : socket_path_(socket_path(runtime_folder, data_folder, short_base)),
      lock_(runtime_folder + u"/"_s + key(data_folder) + u".lock"_s) {
    lock_.setStaleLockTime(0); // held for as long as its process lives, however long that is
    server_.setSocketOptions(QLocalServer::UserAccessOption);
}

SingleInstance::Claim SingleInstance::claim() {
    if (lock_.tryLock(0)) {
        if (socket_path_.isEmpty())
            return Claim::First; // without a private place for the socket, the window works alone
        QLocalServer::removeServer(socket_path_); // left behind by a process that crashed
        server_.listen(socket_path_);             // without it, the window still works alone
        connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::serve);
        return Claim::First;
    }
    if (lock_.error() != QLockFile::LockFailedError)
        return Claim::First; // no lock to be had at all: better two windows than none
    if (socket_path_.isEmpty())
        return Claim::NoAnswer;
    // The holder may be starting and not listen yet: ask again for a bounded time.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kAnswerWaitMs) {
        QLocalSocket socket;
        socket.connectToServer(socket_path_);
        if (socket.waitForConnected(200)) {
            socket.write(kRaise);
            if (socket.waitForBytesWritten(kAnswerWaitMs))
                return Claim::HandedOver;
        }
        QThread::msleep(50);
    }
    return Claim::NoAnswer;
}

void SingleInstance::serve() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kRaise)
                Q_EMIT raise_requested();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read(); // the line may be in already
    }
}
