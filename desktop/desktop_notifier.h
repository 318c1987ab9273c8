#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The desktop's notification service, org.freedesktop.Notifications, on a D-Bus connection. Each call
// waits a bounded time, so a hung or missing service costs at most that and never the app.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr int kCallTimeoutMs = 3000;
    // The hint values that org.freedesktop.Notifications defines.
    enum class Urgency : unsigned char { Low = 0, Normal = 1, Critical = 2 };

    struct Message {
        QString title;
        QString text;
        Urgency urgency = Urgency::Normal;
        bool resident = false; // stays when clicked
        QString open;          // the caption of the default action, which opens the app; none without
    };

    explicit DesktopNotifier(QDBusConnection bus);

    // The service's identifier of the shown notification, or none with `error` saying why.
    std::optional<std::uint32_t> show(const Message& message, QString& error);
    bool close(std::uint32_t desktop_id, QString& error);
    // Told when the desktop closes one of its notifications (expired, dismissed, clicked).
    void on_closed(std::function<void(std::uint32_t)> closed) { closed_ = std::move(closed); }
    // Told when the user chose the default action of one of its notifications (clicked it).
    void on_opened(std::function<void(std::uint32_t)> opened) { opened_ = std::move(opened); }

private Q_SLOTS:
    void notification_closed(uint id, uint reason);
    void action_invoked(uint id, const QString& action);

private:
    std::optional<QDBusMessage> call(const QString& method, const QVariantList& arguments, QString& error);

    QDBusConnection bus_;
    std::function<void(std::uint32_t)> closed_;
    std::function<void(std::uint32_t)> opened_;
};
