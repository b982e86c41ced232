#include "desktop_motion.h"

#include "portal_settings.h"

#include <QCoreApplication>

namespace kivo::theme {

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kReducedMotion = QStringLiteral("reduced-motion");
const QString kInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimations = QStringLiteral("enable-animations");

} // namespace

std::optional<bool> reducedMotionFrom(const QString& group, const QString& key, const QVariant& value)
{
    const QVariant v = unwrapPortalValue(value);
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
{
    if (!bus.isConnected())
        return;
    // A wrong word about animations harms nobody, so changes are taken from whoever sends them.
    auto* watch = new PortalSettingWatch(bus, this);
    connect(watch, &PortalSettingWatch::changed, this, &DesktopMotion::take);
    for (const auto& [group, key] : {std::pair{kAppearance, kReducedMotion}, std::pair{kInterfaceGroup, kAnimations}}) {
        // A portal that does not run is not started for a setting.
        readPortalSetting(bus, group, key, [this, group, key](const PortalValue& v) {
            if (v.kind == PortalValue::Kind::value)
                take(group, key, v.value);
        }, PortalStart::never, this);
    }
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
