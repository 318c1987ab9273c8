// A stand-in for the desktop's notification service on a private bus: it answers Notify with
// increasing identifiers and writes each call, one line of tab-separated fields, to a file that the
// tests read. Arguments: the bus address and the file.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <QVariantMap>
#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    FakeNotificationService(const QString& file, QDBusConnection bus) : file_(file), bus_(std::move(bus)) {
        file_.open(QIODevice::WriteOnly | QIODevice::Append);
    }

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString& app_name, uint /*replaces_id*/, const QString& app_icon,
                             const QString& summary, const QString& body, const QStringList& actions,
                             const QVariantMap& hints, int /*expire_timeout*/) {
        const uint id = ++last_id_;
        write({u"Notify"_s, QString::number(id), app_name, summary, body,
               QString::number(hints.value(u"urgency"_s).toUInt()), app_icon,
               hints.value(u"desktop-entry"_s).toString(), actions.join(u',')});
        return id;
    }
    // What the desktop does when the user clicks notification `id`: its default action, then it closes.
    Q_SCRIPTABLE void Click(uint id) {
        for (const auto& [name, arguments] : {std::pair{u"ActionInvoked"_s, QVariantList{id, u"default"_s}},
                                              std::pair{u"NotificationClosed"_s, QVariantList{id, 2u}}}) {
            QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                             u"org.freedesktop.Notifications"_s, name);
            signal.setArguments(arguments);
            bus_.send(signal);
        }
    }
    Q_SCRIPTABLE void CloseNotification(uint id) { write({u"Close"_s, QString::number(id)}); }
    Q_SCRIPTABLE QStringList GetCapabilities() { return {u"body"_s}; }

private:
    // Written before the answer goes out, so a caller that has its answer finds the line.
    void write(const QStringList& fields) {
        file_.write((fields.join(u'\t') + u'\n').toUtf8());
        file_.flush();
    }

    QFile file_;
    QDBusConnection bus_;
    uint last_id_ = 100;
};

int main(int argc, char* argv[]) {
    QCoreApplication qt(argc, argv);
    if (argc != 3)
        return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), u"fake"_s);
    FakeNotificationService service{QString::fromLocal8Bit(argv[2]), bus};
    if (!bus.registerObject(u"/org/freedesktop/Notifications"_s, &service,
                            QDBusConnection::ExportScriptableSlots) ||
        !bus.registerService(u"org.freedesktop.Notifications"_s)) {
        std::fprintf(stderr, "fake service: %s\n", bus.lastError().message().toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return qt.exec();
}

#include "fake_notification_service.moc"
