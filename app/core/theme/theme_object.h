#pragma once
// KivoTheme for QML: the theme of the window's brightness, rebuilt whenever the accent,
// the organisation's accent or the interface language changes.
#include "core/state/container.h"
#include "palette_object.h"
#include "text_style_value.h"
#include "theme_data.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace kivo::theme {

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

#define KIVO_THEME_COLOR(name, expr) \
    Q_PROPERTY(QColor name READ name NOTIFY themeChanged) \
public: \
    QColor name() const { return m_theme.expr; } \
private:
    KIVO_THEME_COLOR(primary, colors.primary)
    KIVO_THEME_COLOR(onPrimary, colors.onPrimary)
    KIVO_THEME_COLOR(secondary, colors.secondary)
    KIVO_THEME_COLOR(onSecondary, colors.onSecondary)
    KIVO_THEME_COLOR(error, colors.error)
    KIVO_THEME_COLOR(onError, colors.onError)
    KIVO_THEME_COLOR(surface, colors.surface)
    KIVO_THEME_COLOR(onSurface, colors.onSurface)
    KIVO_THEME_COLOR(secondaryContainer, colors.secondaryContainer)
    KIVO_THEME_COLOR(surfaceContainerLowest, colors.surfaceContainerLowest)
    KIVO_THEME_COLOR(surfaceContainerLow, colors.surfaceContainerLow)
    KIVO_THEME_COLOR(surfaceContainer, colors.surfaceContainer)
    KIVO_THEME_COLOR(surfaceContainerHigh, colors.surfaceContainerHigh)
    KIVO_THEME_COLOR(surfaceContainerHighest, colors.surfaceContainerHighest)
    KIVO_THEME_COLOR(onSurfaceVariant, colors.onSurfaceVariant)
    KIVO_THEME_COLOR(outline, colors.outline)
    KIVO_THEME_COLOR(outlineVariant, colors.outlineVariant)
    KIVO_THEME_COLOR(highlight, controls.highlight)
    KIVO_THEME_COLOR(textButton, controls.textButton)
    KIVO_THEME_COLOR(scrollThumb, controls.scrollThumb)
    KIVO_THEME_COLOR(scrollThumbDragged, controls.scrollThumbDragged)
    KIVO_THEME_COLOR(switchThumbOn, controls.switchThumbOn)
    KIVO_THEME_COLOR(switchThumbOff, controls.switchThumbOff)
    KIVO_THEME_COLOR(switchTrackOn, controls.switchTrackOn)
    KIVO_THEME_COLOR(switchTrackOff, controls.switchTrackOff)
    KIVO_THEME_COLOR(switchOutlineOff, controls.switchOutlineOff)
    KIVO_THEME_COLOR(sliderActive, controls.sliderActive)
    KIVO_THEME_COLOR(sliderInactive, controls.sliderInactive)
    KIVO_THEME_COLOR(sliderOverlay, controls.sliderOverlay)
    KIVO_THEME_COLOR(progress, controls.progress)
    KIVO_THEME_COLOR(progressTrack, controls.progressTrack)
    KIVO_THEME_COLOR(badge, controls.badge)
    KIVO_THEME_COLOR(onBadge, controls.onBadge)
    KIVO_THEME_COLOR(focusedInputBorder, controls.focusedInputBorder)
    KIVO_THEME_COLOR(menuShadow, controls.menuShadow)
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
    void organizationAccentChanged();

private:
    void rebuild();

    bool m_dark = false;
    QString m_orgText;
    ThemeInputs m_inputs;
    ThemeData m_theme;
    KivoPaletteObject* m_darkPalette;
    KivoPaletteObject* m_lightPalette;
    state::Subscription m_sub;
};

// Registers the bundled Vazirmatn faces with the font database (once per process).
void loadBundledFonts();

} // namespace kivo::theme
