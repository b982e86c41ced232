/*
 * Sends a read to the portal and sorts its outcome into value, unset or unreachable, which the
 * text and accent readers then turn into their own answers. A read goes through call, which
 * repeats itself once with the older method if needed, and valueOf, which classifies the last
 * reply. Changes take a separate path: the watch object receives the bus signal and emits it again
 * with the value unwrapped.
 */
#include "portal_settings.h"

#include "accent.h"
#include "core/state/next_turn.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>

namespace kivo::theme {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
constexpr int kTimeoutMs = 3000;

// Keeps "answered without a value" apart from "did not answer", because readPortalAccent gives a
// default colour for the first and nothing for the second.
PortalValue valueOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage) {
        if (reply.arguments().isEmpty())
            return {PortalValue::Kind::unset, {}};
        return {PortalValue::Kind::value, unwrapPortalValue(reply.arguments().constFirst())};
    }
    // This error comes from the portal itself, so the setting is unset and the portal still counts
    // as reached.
    if (reply.errorName() == QLatin1String("org.freedesktop.portal.Error.NotFound"))
        return {PortalValue::Kind::unset, {}};
    // A default PortalValue is unreachable; timeouts and the remaining errors end here.
    return {};
}

// Calls itself with old set to true after an unknown-method error. That second pass cannot fall
// back again, so there are two requests at most.
void call(const QDBusConnection& bus, bool old, const QString& group, const QString& key, PortalStart start,
    QPointer<QObject> context, std::function<void(const PortalValue&)> done)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface,
        old ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    msg << group << key;
    // When off, the bus does not launch a portal that is not running; the error it returns becomes
    // unreachable.
    msg.setAutoStartService(start == PortalStart::ifNeeded);
    // A null QPointer can mean that no context was given or that it has been destroyed. This flag,
    // taken before the wait, tells the two apart.
    const bool hadContext = context;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, kTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [=, done = std::move(done)](QDBusPendingCallWatcher* w) {
            // Comes before the early return so that the watcher is also freed when the context is
            // gone.
            w->deleteLater();
            if (hadContext && !context)
                return;
            const QDBusMessage reply = w->reply();
            // Portals before version 2 only have Read.
            if (!old && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
                return call(bus, true, group, key, start, context, done);
            done(valueOf(reply));
        });
}

} // namespace

QVariant unwrapPortalValue(QVariant v)
{
    // The limit of three covers the one or two layers portals send and bounds the work on deeper
    // nesting; what is left then is returned still wrapped.
    for (int depth = 0; depth < 3 && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}

void readPortalSetting(const QDBusConnection& bus, const QString& group, const QString& key,
    std::function<void(const PortalValue&)> done, PortalStart start, QObject* context)
{
    if (!bus.isConnected()) {
        // Answer on a later turn, like every other outcome.
        return state::deferToNextTurn(context, [done] { done({}); });
    }
    call(bus, false, group, key, start, context, std::move(done));
}

PortalSettingWatch::PortalSettingWatch(QDBusConnection bus, QObject* parent)
    : QObject(parent)
{
    // Without a bus the object stays usable but does not emit changed; it does not try to connect
    // later.
    if (!bus.isConnected())
        return;
    // From whoever sends it on the portal's path: bound to the portal's name, a change that
    // comes before the name's owner has been looked up would be lost.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this, SLOT(onSettingChanged(QDBusMessage)));
}

void PortalSettingWatch::onSettingChanged(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    // The signal carries group, key and value. A message with another number of arguments is
    // dropped, which also keeps the indexing in range.
    if (args.size() == 3)
        Q_EMIT changed(args[0].toString(), args[1].toString(), unwrapPortalValue(args[2]));
}

void readPortalText(const QDBusConnection& bus, const QString& group, const QString& key, PortalTextCallback done)
{
    readPortalSetting(bus, group, key, [done = std::move(done)](const PortalValue& v) {
        // Only a real string counts as text: a number is reported as nothing instead of being
        // converted.
        if (v.kind == PortalValue::Kind::value && v.value.userType() == QMetaType::QString)
            return done(v.value.toString());
        done(std::nullopt);
    });
}

void readPortalAccent(const QDBusConnection& bus, AccentCallback done)
{
    readPortalSetting(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"),
        [done = std::move(done)](const PortalValue& v) {
            switch (v.kind) {
            case PortalValue::Kind::value:
                // A value that cannot be read as an accent falls back to the default, as an unset
                // one does.
                return done(accentFromPortalValue(v.value).value_or(defaultSystemAccent()));
            case PortalValue::Kind::unset:
                return done(defaultSystemAccent());
            case PortalValue::Kind::unreachable:
                return done(std::nullopt);
            }
        });
}

} // namespace kivo::theme
