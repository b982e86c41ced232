#pragma once
// The desktop's settings as the freedesktop settings portal (org.freedesktop.portal.Settings)
// holds them, read over D-Bus without blocking and followed as they change. The one reader of
// the portal: the reduced-motion flag, the accent colour and the window buttons' layout all come
// through here.
#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

class QDBusMessage;

namespace kivo::theme {

struct PortalValue {
    enum class Kind {
        value,       // the portal holds `value` (unwrapped from its D-Bus variants)
        unset,       // the portal answered, without a value for the setting
        unreachable, // no bus, no portal, no answer
    };
    Kind kind = Kind::unreachable;
    QVariant value;
};

// A setting's value without the D-Bus variants around it (ReadOne and SettingChanged give one,
// the older Read two).
QVariant unwrapPortalValue(QVariant value);

// How a read treats a portal that does not run: started for it, or left alone (a setting
// that only tunes the look is not worth starting a service for).
enum class PortalStart { ifNeeded, never };

// Calls `done` once, on a later turn of the event loop, with what the portal holds for `key` in
// `group`: ReadOne first, the older Read where the portal predates it. No call when `context`
// (optional) has been destroyed by then.
void readPortalSetting(const QDBusConnection& bus, const QString& group, const QString& key,
    std::function<void(const PortalValue&)> done, PortalStart start = PortalStart::ifNeeded, QObject* context = nullptr);

// Follows SettingChanged on the portal's path.
class PortalSettingWatch : public QObject {
    Q_OBJECT
public:
    explicit PortalSettingWatch(QDBusConnection bus, QObject* parent = nullptr);

Q_SIGNALS:
    void changed(const QString& group, const QString& key, const QVariant& value);

private Q_SLOTS:
    void onSettingChanged(const QDBusMessage& message);
};

// One text setting; nothing when the portal has no such text or cannot be asked.
using PortalTextCallback = std::function<void(std::optional<QString>)>;
void readPortalText(const QDBusConnection& bus, const QString& group, const QString& key, PortalTextCallback done);

// The desktop's accent colour (org.freedesktop.appearance / accent-color):
//  - the desktop's accent when the portal reports one;
//  - defaultSystemAccent() when the portal answers but has no accent set;
//  - nothing when the portal cannot be asked (no bus, no portal, no answer).
using AccentCallback = std::function<void(std::optional<QColor>)>;
void readPortalAccent(const QDBusConnection& bus, AccentCallback done);

} // namespace kivo::theme
