#include "desktop/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

constexpr char kRaise[] = "raise\n";

// The data folder names the instance: the same folder in two windows would mean two writers of it.
QString key(const QString& data_folder) {
    const QByteArray path = QDir(data_folder).canonicalPath().toUtf8();
    return u"vade-"_s +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

QString instance_folder(const QString& runtime_dir, const QString& data_folder) {
    return runtime_dir.isEmpty() ? data_folder : runtime_dir;
}

SingleInstance::SingleInstance(const QString& runtime_folder, const QString& data_folder)
    : socket_path_(runtime_folder + u"/"_s + key(data_folder) + u".socket"_s),
      lock_(runtime_folder + u"/"_s + key(data_folder) + u".lock"_s) {
    lock_.setStaleLockTime(0); // held for as long as its process lives, however long that is
    server_.setSocketOptions(QLocalServer::UserAccessOption);
}

SingleInstance::Claim SingleInstance::claim() {
    if (lock_.tryLock(0)) {
        QLocalServer::removeServer(socket_path_); // left behind by a process that crashed
        server_.listen(socket_path_);             // without it, the window still works alone
        connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::serve);
        return Claim::First;
    }
    if (lock_.error() != QLockFile::LockFailedError)
        return Claim::First; // no lock to be had at all: better two windows than none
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
