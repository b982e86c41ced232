#include "desktop_motion.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace kivo::theme {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kReducedMotion = QStringLiteral("reduced-motion");
const QString kInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimations = QStringLiteral("enable-animations");
constexpr int kTimeoutMs = 3000;

QVariant unwrap(QVariant v)
{
    // ReadOne and SettingChanged give v; the older Read gives v inside v.
    for (int depth = 0; depth < 3 && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}

} // namespace

std::optional<bool> reducedMotionFrom(const QString& group, const QString& key, const QVariant& value)
{
    const QVariant v = unwrap(value);
    if (group == kAppearance && key == kReducedMotion) {
        if (v.typeId() != QMetaType::UInt && v.typeId() != QMetaType::Int)
            return std::nullopt;
        return v.toUInt() == 1;
    }
    if (group == kInterfaceGroup && key == kAnimations) {
        if (v.typeId() != QMetaType::Bool)
            return std::nullopt;
        return !v.toBool();
    }
    return std::nullopt;
}

DesktopMotion::DesktopMotion(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // From whoever sends it on the portal's path: bound to the portal's name, a change that
    // comes before the name's owner has been looked up would be lost, and a wrong word about
    // animations harms nobody.
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QDBusMessage)));
    read(kAppearance, kReducedMotion);
    read(kInterfaceGroup, kAnimations);
}

DesktopMotion* DesktopMotion::instance()
{
    // Without a session bus named there is no desktop to ask, and none is launched to ask it
    // (the kit is made in every tool and test that shows a view).
    static DesktopMotion* const one = new DesktopMotion(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
            ? QDBusConnection(QStringLiteral("kivo-no-session-bus"))
            : QDBusConnection::sessionBus(),
        QCoreApplication::instance());
    return one;
}

void DesktopMotion::read(const QString& group, const QString& key, bool old)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface,
        old ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    msg << group << key;
    // A portal that does not run is not started for a setting.
    msg.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(msg, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key, old](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return take(group, key, reply.arguments().constFirst());
        // Portals before version 2 only have Read.
        if (!old && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            read(group, key, true);
    });
}

void DesktopMotion::onSettingChanged(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    if (args.size() == 3)
        take(args[0].toString(), args[1].toString(), args[2]);
}

void DesktopMotion::take(const QString& group, const QString& key, const QVariant& value)
{
    const std::optional<bool> said = reducedMotionFrom(group, key, value);
    if (!said)
        return;
    (group == kAppearance ? m_appearance : m_animations) = said;
    const std::optional<bool> now = m_appearance ? m_appearance : m_animations;
    if (now == m_reduced)
        return;
    m_reduced = now;
    Q_EMIT changed(*now);
}

} // namespace kivo::theme
