/*
 * Follows the desktop's colour scheme and text scale through the settings portal and signals when
 * either takes a new value. The constructor subscribes to changes and then asks for both settings
 * once; first answers and later changes meet in take(), where the two parsers decide what a value
 * means. A value that neither parser accepts leaves the last state in place, and without a
 * connected bus the defaults stay.
 */
#include "desktop_look.h"

#include "portal_settings.h"

#include <QCoreApplication>
#include <algorithm>

namespace kivo::theme {

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kTextScaling = QStringLiteral("text-scaling-factor");

} // namespace

std::optional<DesktopScheme> desktopSchemeFrom(const QString& group, const QString& key, const QVariant& value)
{
    if (group != kAppearance || key != kColorScheme)
        return std::nullopt;
    const QVariant v = unwrapPortalValue(value);
    if (v.typeId() != QMetaType::UInt && v.typeId() != QMetaType::Int)
        return std::nullopt;
    switch (v.toUInt()) {
    case 1:
        return DesktopScheme::dark;
    case 2:
        return DesktopScheme::light;
    // Zero and unknown numbers alike mean no preference, so such a value also clears an earlier
    // dark or light.
    default:
        return DesktopScheme::none;
    }
}

std::optional<double> textScaleFrom(const QString& group, const QString& key, const QVariant& value)
{
    if (group != kInterfaceGroup || key != kTextScaling)
        return std::nullopt;
    const QVariant v = unwrapPortalValue(value);
    if (v.typeId() != QMetaType::Double)
        return std::nullopt;
    const double factor = v.toDouble();
    // The negated test refuses NaN along with zero and negative factors.
    if (!(factor > 0))
        return std::nullopt;
    // A factor of 0.25 becomes 0.5 and one of 5 becomes 3.
    return std::clamp(factor, 0.5, 3.0);
}

bool appearsDark(DesktopScheme scheme, const QColor& paletteWindow)
{
    switch (scheme) {
    case DesktopScheme::dark:
        return true;
    case DesktopScheme::light:
        return false;
    case DesktopScheme::none:
        break;
    }
    // An invalid palette colour counts as light.
    return paletteWindow.isValid() && paletteWindow.lightnessF() < 0.5;
}

DesktopLook::DesktopLook(QDBusConnection bus, QObject* parent)
    : QObject(parent)
{
    if (!bus.isConnected())
        return;
    // Set up before the reads below, so that a change arriving while they are under way can be
    // heard.
    auto* watch = new PortalSettingWatch(bus, this);
    connect(watch, &PortalSettingWatch::changed, this, &DesktopLook::take);
    for (const auto& [group, key] : {std::pair{kAppearance, kColorScheme}, std::pair{kInterfaceGroup, kTextScaling}}) {
        // Group and key are captured by copy because the answer may come after the loop has ended.
        // Any outcome other than a value changes nothing.
        readPortalSetting(bus, group, key, [this, group, key](const PortalValue& v) {
            if (v.kind == PortalValue::Kind::value)
                take(group, key, v.value);
        }, PortalStart::never, this);
    }
}

DesktopLook* DesktopLook::instance()
{
    // Without a bus address, a connection name that nothing has opened gives an unconnected bus:
    // the constructor returns early and sessionBus() is not called.
    static DesktopLook* const one = new DesktopLook(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
            ? QDBusConnection(QStringLiteral("kivo-no-session-bus"))
            : QDBusConnection::sessionBus(),
        QCoreApplication::instance());
    return one;
}

void DesktopLook::take(const QString& group, const QString& key, const QVariant& value)
{
    // The parsers accept different groups, so at most one of them matches a setting.
    if (const auto scheme = desktopSchemeFrom(group, key, value)) {
        // A first answer and a change notice may carry the same value; only the first to differ
        // from the stored one emits.
        if (*scheme == m_scheme)
            return;
        m_scheme = *scheme;
        Q_EMIT changed();
    } else if (const auto scale = textScaleFrom(group, key, value)) {
        if (*scale == m_textScale)
            return;
        m_textScale = *scale;
        Q_EMIT changed();
    }
}

} // namespace kivo::theme
