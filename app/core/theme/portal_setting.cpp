/*
 * Reads a setting in at most two D-Bus calls: ReadOne first, then Read if the portal does not know
 * ReadOne. The caller's callback is copied from lambda to lambda, so it outlives readPortalText
 * and runs when the last reply is in. No state is kept between reads, so several can be under way
 * at once.
 */
#include "portal_setting.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace kivo::theme {

namespace {

// Each call has this limit to itself, so a ReadOne that falls back to Read can take longer than
// one timeout.
constexpr int kTimeoutMs = 3000;

void call(QDBusConnection bus, const QString& method, const QString& group, const QString& key,
    std::function<void(const QDBusMessage&)> done)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Settings"), method);
    msg << group << key;
    // The watcher has no parent; the deleteLater in its own handler is what frees it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, kTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [done = std::move(done)](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            done(w->reply());
        });
}

// Errors, timeouts and empty replies all end as nothing. Read's doubly wrapped text takes two
// turns of the loop to unwrap.
std::optional<QString> textOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant v = reply.arguments().constFirst();
    // ReadOne answers v, the older Read answers v inside v.
    for (int depth = 0; depth < 3 && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    // Checked before toString, which would also turn a number or a bool into text.
    if (v.userType() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

} // namespace

void readPortalText(const QDBusConnection& bus, const QString& group, const QString& key, PortalTextCallback done)
{
    if (!bus.isConnected()) {
        // Answer on a later turn, like every other outcome.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    call(bus, QStringLiteral("ReadOne"), group, key, [bus, group, key, done](const QDBusMessage& reply) {
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return done(textOf(reply));
        // Portals before version 2 only have Read.
        call(bus, QStringLiteral("Read"), group, key, [done](const QDBusMessage& old) { done(textOf(old)); });
    });
}

} // namespace kivo::theme
