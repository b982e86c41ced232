#pragma once
// KivoTheme for QML: the theme of the window's brightness, rebuilt whenever the accent,
// the organisation's accent, the interface language or the desktop's text size changes. A
// change of the colours eases over transitionMs.
#include "core/state/container.h"
#include "palette_object.h"
#include "text_style_value.h"
#include "theme_data.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace kivo::theme {

class DesktopLook;

// Every colour of the theme: its QML name and where ThemeData holds it.
#define KIVO_THEME_COLORS(X) \
    X(primary, colors.primary) \
    X(onPrimary, colors.onPrimary) \
    X(secondary, colors.secondary) \
    X(onSecondary, colors.onSecondary) \
    X(error, colors.error) \
    X(onError, colors.onError) \
    X(surface, colors.surface) \
    X(onSurface, colors.onSurface) \
    X(secondaryContainer, colors.secondaryContainer) \
    X(surfaceContainerLowest, colors.surfaceContainerLowest) \
    X(surfaceContainerLow, colors.surfaceContainerLow) \
    X(surfaceContainer, colors.surfaceContainer) \
    X(surfaceContainerHigh, colors.surfaceContainerHigh) \
    X(surfaceContainerHighest, colors.surfaceContainerHighest) \
    X(onSurfaceVariant, colors.onSurfaceVariant) \
    X(outline, colors.outline) \
    X(outlineVariant, colors.outlineVariant) \
    X(highlight, controls.highlight) \
    X(textButton, controls.textButton) \
    X(scrollThumb, controls.scrollThumb) \
    X(scrollThumbDragged, controls.scrollThumbDragged) \
    X(switchThumbOn, controls.switchThumbOn) \
    X(switchThumbOff, controls.switchThumbOff) \
    X(switchTrackOn, controls.switchTrackOn) \
    X(switchTrackOff, controls.switchTrackOff) \
    X(switchOutlineOff, controls.switchOutlineOff) \
    X(sliderActive, controls.sliderActive) \
    X(sliderInactive, controls.sliderInactive) \
    X(sliderOverlay, controls.sliderOverlay) \
    X(progress, controls.progress) \
    X(progressTrack, controls.progressTrack) \
    X(badge, controls.badge) \
    X(onBadge, controls.onBadge) \
    X(focusedInputBorder, controls.focusedInputBorder) \
    X(menuShadow, controls.menuShadow)

class KivoThemeObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KivoTheme)
    QML_SINGLETON
    // The window's appearance picks the brightness; the root view sets it.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY themeChanged)
    Q_PROPERTY(bool persian READ persian NOTIFY themeChanged)
    Q_PROPERTY(kivo::theme::KivoPaletteObject* palette READ palette NOTIFY themeChanged)
    // The organisation's accent text from the signed-in profile ("" when signed out).
    Q_PROPERTY(QString organizationAccent READ organizationAccent WRITE setOrganizationAccent NOTIFY organizationAccentChanged)
    // While the interface follows the desktop's accent (and it could be read).
    Q_PROPERTY(bool followsSystemAccent READ followsSystemAccent NOTIFY themeChanged)
    Q_PROPERTY(QString latinFamily READ latinFamily CONSTANT)
    Q_PROPERTY(QString bodyFamily READ bodyFamily NOTIFY themeChanged)
    Q_PROPERTY(QString headingFamily READ headingFamily NOTIFY themeChanged)
    // What the desktop asks for: its colour scheme (0 none, 1 dark, 2 light) and the factor of
    // its text size setting (1 at its default), which every text style of the theme follows.
    Q_PROPERTY(int colorScheme READ colorScheme NOTIFY desktopChanged)
    Q_PROPERTY(qreal textScale READ textScale NOTIFY desktopChanged)
    // How long a change of the colours eases from the old ones (the root sets it once the
    // first theme is in; 0, the default, switches at once, as the gallery and tests want).
    Q_PROPERTY(int transitionMs READ transitionMs WRITE setTransitionMs NOTIFY transitionMsChanged)

#define KIVO_THEME_COLOR(name, expr) \
    Q_PROPERTY(QColor name READ name NOTIFY colorsChanged) \
public: \
    QColor name() const { return shown(m_from.expr, m_theme.expr); } \
private:
    KIVO_THEME_COLORS(KIVO_THEME_COLOR)
#undef KIVO_THEME_COLOR

#define KIVO_THEME_STYLE(name) \
    Q_PROPERTY(kivo::theme::TextStyleValue name READ name NOTIFY themeChanged) \
public: \
    TextStyleValue name() const { return TextStyleValue(m_theme.text.name); } \
private:
    KIVO_THEME_STYLE(displaySmall)
    KIVO_THEME_STYLE(headlineMedium)
    KIVO_THEME_STYLE(headlineSmall)
    KIVO_THEME_STYLE(titleLarge)
    KIVO_THEME_STYLE(titleMedium)
    KIVO_THEME_STYLE(titleSmall)
    KIVO_THEME_STYLE(bodyLarge)
    KIVO_THEME_STYLE(bodyMedium)
    KIVO_THEME_STYLE(bodySmall)
    KIVO_THEME_STYLE(labelLarge)
    KIVO_THEME_STYLE(labelMedium)
    KIVO_THEME_STYLE(labelSmall)
#undef KIVO_THEME_STYLE

public:
    explicit KivoThemeObject(QObject* parent = nullptr);
    static KivoThemeObject* create(QQmlEngine*, QJSEngine*) { return new KivoThemeObject; }

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool persian() const { return m_inputs.persian; }
    KivoPaletteObject* palette() const { return m_dark ? m_darkPalette : m_lightPalette; }
    QString organizationAccent() const { return m_orgText; }
    void setOrganizationAccent(const QString& text);
    bool followsSystemAccent() const { return m_inputs.systemAccent.has_value(); }
    QString latinFamily() const { return kLatinFamily; }
    QString bodyFamily() const { return m_inputs.persian ? kPersianBodyFamily : kLatinFamily; }
    QString headingFamily() const { return m_inputs.persian ? kPersianHeadingFamily : kLatinFamily; }
    const ThemeData& data() const { return m_theme; }
    int colorScheme() const;
    qreal textScale() const;
    int transitionMs() const { return m_transitionMs; }
    void setTransitionMs(int ms);
    // Whether the colours are easing from the old theme to the new one now.
    bool transitioning() const { return m_progress < 1; }
    // Follows this desktop (the process's own from the start; tests give one on a bus of theirs).
    void follow(DesktopLook* desktop);

    // Whether the window takes the dark theme: the desktop's scheme (pass colorScheme, so the
    // binding follows it), else the toolkit palette's window colour.
    Q_INVOKABLE bool appearsDark(int scheme, const QColor& paletteWindow) const;
    // A text size given in pixels at the desktop's default, at its text size setting now.
    Q_INVOKABLE qreal scaled(qreal pixels) const;

    Q_INVOKABLE kivo::theme::TextStyleValue type(int weight, const QColor& colour, qreal size, qreal lineHeight,
        bool heading = false) const;
    Q_INVOKABLE QFont appFont(int weight) const;
    Q_INVOKABLE kivo::theme::TextStyleValue menuLabel(const kivo::theme::TextStyleValue& style) const;
    Q_INVOKABLE QColor onAccent(const QColor& colour) const;
    // Follow the desktop's accent colour, or stop following it (saved in appearance.json).
    Q_INVOKABLE void setSystemAccent(bool on);
    Q_INVOKABLE void refreshSystemAccent();

signals:
    void themeChanged();
    void colorsChanged();
    void desktopChanged();
    void transitionMsChanged();
    void organizationAccentChanged();

private:
    void rebuild();
    QColor shown(const QColor& from, const QColor& to) const;

    bool m_dark = false;
    QString m_orgText;
    ThemeInputs m_inputs;
    ThemeData m_theme;
    // The colours a transition starts from, and how far it has come (1: done).
    ThemeData m_from;
    qreal m_progress = 1;
    int m_transitionMs = 0;
    KivoPaletteObject* m_darkPalette;
    KivoPaletteObject* m_lightPalette;
    QVariantAnimation* m_transition;
    state::Subscription m_sub;
    DesktopLook* m_desktop = nullptr;
    QMetaObject::Connection m_desktopLink;
};

// Registers the bundled Vazirmatn faces with the font database (once per process).
void loadBundledFonts();

} // namespace kivo::theme
