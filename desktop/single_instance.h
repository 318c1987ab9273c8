#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// The folder for the guard's lock and socket: the session's runtime folder (`XDG_RUNTIME_DIR`, which
// the login session makes for the user alone), else the data folder. Never a shared folder such as
// /tmp, where another user could take the names first and so switch the guard off.
QString instance_folder(const QString& runtime_dir, const QString& data_folder);

// Where the socket goes: `folder` when the path fits a Unix socket address (108 bytes with its NUL),
// else "vade-UID" in `short_base`, a folder this user alone owns and may enter, made 0700 when
// missing. Empty when that folder belongs to someone else or is open to others: another user could
// then take the name first or listen in, so the window runs without a socket.
QString socket_folder(const QString& folder, const QString& name, const QString& short_base);

// One window per user and data folder. The first start holds a lock file in a folder only the user
// owns and listens on a local socket beside it; a later start finds the lock held, asks its holder to
// come to the front, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,      // this process runs the window
        HandedOver, // the running window was asked to come to the front
        NoAnswer,   // a live holder keeps the lock but does not answer
    };
    static constexpr int kAnswerWaitMs = 3'000;

    // `short_base` takes the socket when the runtime folder's path is too long for one.
    SingleInstance(const QString& runtime_folder, const QString& data_folder,
                   const QString& short_base = QStringLiteral("/tmp"));
    Claim claim();

Q_SIGNALS:
    void raise_requested();

private:
    void serve();

    QString socket_path_;
    QLockFile lock_;
    QLocalServer server_;
};
