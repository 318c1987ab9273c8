#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// The folder for the guard's lock and socket: the session's runtime folder (`XDG_RUNTIME_DIR`, which
// the login session makes for the user alone), else the data folder. Never a shared folder such as
// /tmp, where another user could take the names first and so switch the guard off.
QString instance_folder(const QString& runtime_dir, const QString& data_folder);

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

    SingleInstance(const QString& runtime_folder, const QString& data_folder);
    Claim claim();

Q_SIGNALS:
    void raise_requested();

private:
    void serve();

    QString socket_path_;
    QLockFile lock_;
    QLocalServer server_;
};
