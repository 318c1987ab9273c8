#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A D-Bus daemon of the test's own, with nothing on it until the test starts the fake notification
// service. `skip_reason` is set when dbus-daemon is not installed, `error` when it is but did not start.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString address;
    QString skip_reason;
    QString error;

    // A new connection of this process to the bus.
    QDBusConnection connect();
    // Starts the fake org.freedesktop.Notifications and waits until it owns its name.
    bool start_service();
    // The calls the service has answered, one line each:
    // "Notify\tid\tapp\ttitle\ttext\turgency\ticon\tdesktop entry\tactions" or "Close\tid".
    QStringList calls() const;
    QStringList calls_of(const QString& method) const;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QProcess service_;
    QStringList connections_;
};

// Where the test programs are: the built `vade` and the fake service lie beside them.
QString binary_beside_tests(const QString& name);
