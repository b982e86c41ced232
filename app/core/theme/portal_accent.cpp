/*
 * Asks the settings portal for the desktop's accent without blocking. The callback gets the accent
 * that is set, the default accent when the portal answers without a usable one, or nothing when
 * the question fails. ReadOne is tried first, and only an unknown-method error leads to a second
 * call with Read. The callback always runs from the event loop, after readPortalAccent has
 * returned.
 */
#include "portal_accent.h"

#include "accent.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace kivo::theme {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("accent-color");
// Applies to each call on its own, so ReadOne followed by Read may take up to about 6 seconds.
constexpr int kTimeoutMs = 3000;

void call(QDBusConnection bus, const QString& method, std::function<void(const QDBusMessage&)> done)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    msg << kNamespace << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, kTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [done = std::move(done)](QDBusPendingCallWatcher* w) {
            // The watcher has no parent and must free itself; deleteLater keeps it valid for the
            // reply() below and until its signal has returned.
            w->deleteLater();
            done(w->reply());
        });
}

std::optional<QColor> fromReply(const QDBusMessage& reply)
{
    // An empty reply has no first argument to read, and still counts as an answer without an
    // accent.
    if (reply.arguments().isEmpty())
        return defaultSystemAccent();
    return accentFromPortalValue(reply.arguments().constFirst()).value_or(defaultSystemAccent());
}

bool isNotFound(const QDBusMessage& reply)
{
    return reply.errorName() == QLatin1String("org.freedesktop.portal.Error.NotFound");
}

} // namespace

void readPortalAccent(const QDBusConnection& bus, AccentCallback done)
{
    if (!bus.isConnected()) {
        // Answer on a later turn, like every other outcome.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // The connection is captured by value because the fallback call needs it after this function
    // has returned.
    call(bus, QStringLiteral("ReadOne"), [bus, done](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage)
            return done(fromReply(reply));
        // Here the portal did answer, but has no such setting, so the default applies rather than
        // nothing.
        if (isNotFound(reply))
            return done(defaultSystemAccent());
        // Other errors, a timeout among them, end here without trying Read.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return done(std::nullopt);
        // Portals before version 2 only have Read.
        call(bus, QStringLiteral("Read"), [done](const QDBusMessage& old) {
            if (old.type() == QDBusMessage::ReplyMessage)
                return done(fromReply(old));
            done(isNotFound(old) ? std::optional<QColor>(defaultSystemAccent()) : std::nullopt);
        });
    });
}

} // namespace kivo::theme
