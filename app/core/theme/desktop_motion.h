#pragma once
// Whether the desktop asks for less motion, read from the freedesktop settings portal without
// blocking and followed as the user changes it: org.freedesktop.appearance "reduced-motion"
// (1: reduce) where the portal has it, else the GNOME interface setting "enable-animations"
// (false: reduce). Only a portal that already runs is asked; none is started for us.
#include <QDBusConnection>
#include <QObject>
#include <QVariant>
#include <optional>

namespace kivo::theme {

// What one portal setting says about reduced motion; none when it says nothing (another key,
// a value of another type).
std::optional<bool> reducedMotionFrom(const QString& group, const QString& key, const QVariant& value);

class DesktopMotion : public QObject {
    Q_OBJECT
public:
    explicit DesktopMotion(QDBusConnection bus, QObject* parent = nullptr);
    // None until the desktop has said.
    std::optional<bool> reduced() const { return m_reduced; }

    // The one of this process, on the session bus; made on first use.
    static DesktopMotion* instance();

Q_SIGNALS:
    void changed(bool reduced);

private:
    void take(const QString& group, const QString& key, const QVariant& value);

    std::optional<bool> m_appearance; // the freedesktop key, which wins
    std::optional<bool> m_animations; // the GNOME key
    std::optional<bool> m_reduced;
};

} // namespace kivo::theme
