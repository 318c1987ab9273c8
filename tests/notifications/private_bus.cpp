/*
 * Runs a bus daemon and the fake notification service as child processes, each of which tells on
 * its standard output when it can be used. The constructor starts the daemon and stores the
 * address it prints; connect() and start_service() depend on that address. The service appends its
 * calls to a file in the temporary folder, and calls() reads that file afresh each time.
 */
#include "private_bus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStartMs = 10'000;

// Only what a session bus needs; no service folders, so nothing on this machine is ever activated.
QByteArray config(const QString& socket_dir) {
    return (uR"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)"_s +
            socket_dir + uR"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)"_s)
        .toUtf8();
}

// Reads one line of the process's output, waiting at most until the deadline.
QString read_line(QProcess& process, QDeadlineTimer deadline) {
    process.waitForStarted(static_cast<int>(deadline.remainingTime()));
    // A child that exits early ends the wait at once, and a line it printed before exiting is
    // still returned.
    while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
        process.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    return process.canReadLine() ? QString::fromUtf8(process.readLine()).trimmed() : QString();
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(kStartMs);
}

} // namespace

QString binary_beside_tests(const QString& name) {
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

PrivateBus::PrivateBus() {
    const QString program = QStandardPaths::findExecutable(u"dbus-daemon"_s);
    if (program.isEmpty()) {
        skip_reason = u"dbus-daemon is not installed (scripts/install-deps installs it)"_s;
        return;
    }
    QFile file(dir_.filePath(u"bus.conf"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(config(dir_.path())) < 0) {
        error = u"cannot write the bus configuration"_s;
        return;
    }
    // Closing flushes what QFile has buffered, so the daemon finds the whole configuration.
    file.close();
    // The configuration gives only a folder for the socket, so the full address is known once the
    // daemon prints it. Without forking, the daemon stays the process that stop() kills.
    daemon_.start(program, {u"--config-file="_s + file.fileName(), u"--nofork"_s, u"--print-address"_s});
    address = read_line(daemon_, QDeadlineTimer(kStartMs));
    if (address.isEmpty())
        error = u"dbus-daemon did not start: "_s + QString::fromUtf8(daemon_.readAllStandardError());
}

PrivateBus::~PrivateBus() {
    // Qt keeps a named connection until it is disconnected by name; dropping the returned copies
    // does not close it.
    for (const QString& name : connections_)
        QDBusConnection::disconnectFromBus(name);
    stop(service_);
    stop(daemon_);
}

QDBusConnection PrivateBus::connect() {
    // Shared by all buses in the process: connectToBus with a name already in use would return
    // that earlier connection, perhaps to another bus.
    static int count = 0;
    const QString name = u"private-bus-%1"_s.arg(++count);
    connections_.append(name);
    return QDBusConnection::connectToBus(address, name);
}

bool PrivateBus::start_service() {
    service_.start(binary_beside_tests(u"fake_notification_service"_s),
                   {address, dir_.filePath(u"calls.txt"_s)});
    // The service prints this only after registering its object and name; if either fails it
    // exits, the line read is empty and the result is false.
    return read_line(service_, QDeadlineTimer(kStartMs)) == u"ready"_s;
}

QStringList PrivateBus::calls() const {
    QFile file(dir_.filePath(u"calls.txt"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList PrivateBus::calls_of(const QString& method) const {
    // The anchor and the tab match the whole first field: "Notify" finds "Notify\t101\t...", not a
    // line with that word in its title.
    return calls().filter(QRegularExpression(u"^"_s + method + u"\\t"_s));
}
