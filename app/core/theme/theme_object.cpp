/*
 * Holds the theme on show and eases its colours from the old theme to the new one. Changes of
 * brightness, theme inputs or desktop text size lead to rebuild, which computes the target and
 * starts or skips the transition. While it runs, colours are blended from m_from and m_theme by
 * m_progress. Setters for the accents do not touch the theme directly: they change providers, and
 * the result comes back through the listener set up in the constructor.
 */
#include "theme_object.h"

#include "accent.h"
#include "desktop_look.h"
#include "desktop_motion.h"
#include "system_accent.h"
#include "theme_inputs.h"

#include <QFontDatabase>

namespace kivo::theme {

void loadBundledFonts()
{
    // A static initialiser runs once per process, so further theme objects do not register the
    // fonts again.
    static const bool loaded = [] {
        for (const char* face : { "Regular", "Medium", "SemiBold", "Bold" })
            QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Kivo/Theme/fonts/Vazirmatn-%1.ttf").arg(QLatin1String(face)));
        return true;
    }();
    Q_UNUSED(loaded);
}


KivoThemeObject::KivoThemeObject(QObject* parent)
    : QObject(parent)
    , m_darkPalette(new KivoPaletteObject(KivoPalette::dark(), this))
    , m_lightPalette(new KivoPaletteObject(KivoPalette::light(), this))
    , m_transition(new QVariantAnimation(this))
{
    loadBundledFonts();
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    m_transition->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toReal();
        emit colorsChanged();
    });
    // The animation must already exist here, because following the desktop can call rebuild when
    // its text scale differs from the current one.
    follow(DesktopLook::instance());
    m_sub = appContainer().listen(themeInputsProvider, [this](const ThemeInputs& in) {
        m_inputs = in;
        rebuild();
    }, true);
}

// Can be called again with another desktop: the old link is cut first, and the new desktop's
// values are taken at once without waiting for its next change.
void KivoThemeObject::follow(DesktopLook* desktop)
{
    QObject::disconnect(m_desktopLink);
    m_desktop = desktop;
    auto take = [this] {
        // Compared before the new factor is stored; afterwards the two would be equal and the
        // rebuild would be skipped.
        const bool resized = m_desktop->textScale() != desktopTextScale();
        setDesktopTextScale(m_desktop->textScale());
        emit desktopChanged();
        if (resized)
            rebuild();
    };
    m_desktopLink = connect(desktop, &DesktopLook::changed, this, take);
    take();
}

// Equal colours and a finished transition return the target itself, free of rounding from the
// blend.
QColor KivoThemeObject::shown(const QColor& from, const QColor& to) const
{
    return m_progress >= 1 || from == to ? to : mix(from, to, m_progress);
}

void KivoThemeObject::rebuild()
{
    const ThemeData next = kivoTheme(m_dark, m_inputs);
    const DesktopMotion* motion = DesktopMotion::instance();
    // An unknown reduced-motion setting counts as not reduced, so colours ease unless the desktop
    // asks otherwise.
    const bool ease = m_transitionMs > 0 && !motion->reduced().value_or(false);
    if (ease) {
        // From the colours on show now, also when a transition is still under way.
        ThemeData from = m_theme;
#define KIVO_THEME_FROM(name, expr) from.expr = shown(m_from.expr, m_theme.expr);
        // Replaces each listed colour with its blended value, using the old m_from, m_theme and
        // m_progress. These three may change only after this step. If a fade from black to white
        // is interrupted halfway, the next one starts from the middle grey instead of jumping.
        KIVO_THEME_COLORS(KIVO_THEME_FROM)
#undef KIVO_THEME_FROM
        m_from = from;
        m_progress = 0;
        m_transition->stop();
        m_transition->setDuration(m_transitionMs);
        m_transition->start();
    } else {
        // Stopping an earlier transition keeps it from moving m_progress again; at 1, shown
        // returns the new colours right away.
        m_transition->stop();
        m_progress = 1;
    }
    m_theme = next;
    emit themeChanged();
    emit colorsChanged();
}

int KivoThemeObject::colorScheme() const { return m_desktop ? static_cast<int>(m_desktop->colorScheme()) : 0; }

qreal KivoThemeObject::textScale() const { return desktopTextScale(); }

void KivoThemeObject::setTransitionMs(int ms)
{
    if (ms == m_transitionMs)
        return;
    // Applies from the next rebuild on; a transition already running keeps its duration.
    m_transitionMs = ms;
    emit transitionMsChanged();
}

bool KivoThemeObject::appearsDark(int scheme, const QColor& paletteWindow) const
{
    return theme::appearsDark(DesktopScheme(scheme), paletteWindow);
}

qreal KivoThemeObject::scaled(qreal pixels) const { return pixels * desktopTextScale(); }

void KivoThemeObject::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    rebuild();
}

void KivoThemeObject::setOrganizationAccent(const QString& text)
{
    if (text == m_orgText)
        return;
    m_orgText = text;
    // Empty text means no organisation accent. The new accent reaches this object through
    // themeInputsProvider, which then triggers the rebuild.
    appContainer().notifier(organizationAccentProvider)
        .setText(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    emit organizationAccentChanged();
}

TextStyleValue KivoThemeObject::type(int weight, const QColor& colour, qreal size, qreal lineHeight, bool heading) const
{
    return TextStyleValue(theme::type(weight, colour, size, lineHeight, heading, m_inputs.persian));
}

// The style has no size, so the returned font keeps QFont's default size and sets only families,
// weight and hinting.
QFont KivoThemeObject::appFont(int weight) const { return theme::appFont(weight, m_inputs.persian).font(); }

TextStyleValue KivoThemeObject::menuLabel(const TextStyleValue& style) const
{
    return TextStyleValue(theme::menuLabel(style.style(), m_inputs.persian));
}

QColor KivoThemeObject::onAccent(const QColor& colour) const { return theme::onAccent(colour); }

// Returns before the colour is known; the theme changes once the desktop has answered.
void KivoThemeObject::setSystemAccent(bool on) { appContainer().notifier(systemAccentProvider).set(on); }

void KivoThemeObject::refreshSystemAccent() { appContainer().notifier(systemAccentProvider).refresh(); }

} // namespace kivo::theme
