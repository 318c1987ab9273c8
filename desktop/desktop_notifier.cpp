/*
 * Talks to the desktop's notification service over D-Bus. Showing and closing both go through
 * call(), which blocks until the reply or a time limit and turns a failure into an empty result
 * with the reason in the error text. In the other direction, the service's signals arrive in the
 * two slots, which pass the notification's identifier to the callbacks that have been set.
 */
#include "desktop/desktop_notifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;
// The shipped desktop entry and icon share the app's id: the desktop shows the icon and groups the
// notifications under the app.
const QString kAppId = u"app.vade.Vade"_s;

} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {
    // Without a bus there are no signals to subscribe to; the object still works, and call()
    // reports the missing bus.
    if (bus_.isConnected()) {
        bus_.connect(kService, kPath, kInterface, u"NotificationClosed"_s, this,
                     SLOT(notification_closed(uint, uint)));
        bus_.connect(kService, kPath, kInterface, u"ActionInvoked"_s, this,
                     SLOT(action_invoked(uint, QString)));
    }
}

std::optional<QDBusMessage> DesktopNotifier::call(const QString& method, const QVariantList& arguments,
                                                  QString& error) {
    if (!bus_.isConnected()) {
        error = u"no session bus"_s;
        return std::nullopt;
    }
    QDBusMessage request = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    request.setArguments(arguments);
    const QDBusMessage reply = bus_.call(request, QDBus::Block, kCallTimeoutMs);
    // A timeout or an absent service also comes back as a message, of the error type, so testing
    // the type covers those cases too.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = reply.errorName() + u": "_s + reply.errorMessage();
        return std::nullopt;
    }
    return reply;
}

std::optional<std::uint32_t> DesktopNotifier::show(const Message& message, QString& error) {
    QVariantMap hints;
    // The notification specification wants the urgency as a byte, hence the cast; a plain int
    // would travel as another D-Bus type.
    hints.insert(u"urgency"_s, QVariant::fromValue(static_cast<uchar>(message.urgency)));
    hints.insert(u"desktop-entry"_s, kAppId);
    if (message.resident)
        hints.insert(u"resident"_s, true);
    // The "default" action is the click on the notification itself.
    const QStringList actions =
        message.open.isEmpty() ? QStringList() : QStringList{u"default"_s, message.open};
    // The 0 after the name means that no earlier notification is replaced. It is unsigned because
    // the argument types must match the method's signature.
    const QVariantList arguments{
        u"Vade"_s, QVariant::fromValue(0u), kAppId, message.title, message.text, actions,
        hints,     QVariant::fromValue(-1)}; // -1: the service's own display time
    const std::optional<QDBusMessage> reply = call(u"Notify"_s, arguments, error);
    if (!reply)
        return std::nullopt;
    const QVariantList answer = reply->arguments();
    // The type is checked because toUInt() would turn an unsuitable answer into 0, which the
    // callers take for no notification.
    if (answer.size() != 1 || answer.front().metaType() != QMetaType::fromType<uint>()) {
        error = u"Notify answered without an identifier"_s;
        return std::nullopt;
    }
    return answer.front().toUInt();
}

bool DesktopNotifier::close(std::uint32_t desktop_id, QString& error) {
    return call(u"CloseNotification"_s, {QVariant::fromValue(static_cast<uint>(desktop_id))}, error)
        .has_value();
}

void DesktopNotifier::notification_closed(uint id, uint /*reason*/) {
    if (closed_)
        closed_(id);
}

void DesktopNotifier::action_invoked(uint id, const QString& action) {
    // Matches the action key sent by show(); other keys are ignored.
    if (action == u"default"_s && opened_)
        opened_(id);
}
