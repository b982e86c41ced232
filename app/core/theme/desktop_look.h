#pragma once
// How the desktop wants apps to look, read from the freedesktop settings portal without
// blocking and followed as the user changes it: the colour scheme (org.freedesktop.appearance
// "color-scheme": 1 prefers dark, 2 prefers light, 0 no preference) and the text size (the
// GNOME interface's "text-scaling-factor"). Only a portal that already runs is asked.
#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QVariant>
#include <optional>

namespace kivo::theme {

enum class DesktopScheme { none = 0, dark = 1, light = 2 };

// What one portal setting says; none when it says nothing (another key, another type).
std::optional<DesktopScheme> desktopSchemeFrom(const QString& group, const QString& key, const QVariant& value);
// The text size factor, kept between 0.5 and 3.
std::optional<double> textScaleFrom(const QString& group, const QString& key, const QVariant& value);

// Dark when the desktop prefers dark, light when it prefers light, else as the toolkit's
// palette (the window colour's lightness) says.
bool appearsDark(DesktopScheme scheme, const QColor& paletteWindow);

class DesktopLook : public QObject {
    Q_OBJECT
public:
    explicit DesktopLook(QDBusConnection bus, QObject* parent = nullptr);

    DesktopScheme colorScheme() const { return m_scheme; }
    // 1 until the desktop has said otherwise.
    double textScale() const { return m_textScale; }

    // The one of this process, on the session bus; made on first use.
    static DesktopLook* instance();

Q_SIGNALS:
    void changed();

private:
    void take(const QString& group, const QString& key, const QVariant& value);

    DesktopScheme m_scheme = DesktopScheme::none;
    double m_textScale = 1;
};

} // namespace kivo::theme
