/*
 * Derives a complete theme from the brightness, the accent and the language. The palette for the
 * brightness supplies the neutral colours and the accent replaces the brand colour, then the
 * control colours are computed from both. The functions keep no state, so equal inputs give equal
 * themes for the same palette.
 */
#include "theme_data.h"

#include "accent.h"

namespace kivo::theme {

QColor withOpacity(const QColor& c, qreal opacity)
{
    QColor r = c;
    // Multiplies instead of replacing: a colour with alpha 0.5 at opacity 0.08 ends at 0.04, so a
    // translucent colour stays translucent.
    r.setAlphaF(float(c.alphaF() * opacity));
    return r;
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // Gives a at t = 0 and b at t = 1; a channel at 0.2 mixed toward 1.0 by 0.45 becomes 0.56. t
    // is not clamped, so callers must keep it within 0..1. Alpha is blended as well.
    auto lerp = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
        lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

std::optional<QColor> themeAccent(const ThemeInputs& in)
{
    if (in.systemAccent)
        return in.systemAccent;
    return in.organizationAccent;
}

// The colour scheme has to be filled first, because the control colours below reuse its primary
// and onPrimary.
ThemeData kivoTheme(bool dark, const ThemeInputs& in)
{
    const KivoPalette& p = KivoPalette::of(dark);
    const std::optional<QColor> accent = themeAccent(in);
    ThemeData t;

    ColorScheme& c = t.colors;
    c.dark = dark;
    c.primary = accent.value_or(p.brand);
    // An accent can be light or dark, so its text colour is computed from it; the palette's own
    // brand colour takes white.
    c.onPrimary = accent ? onAccent(*accent) : QColor(Qt::white);
    // The secondary and error pairs are fixed: neither the brightness nor the accent changes them.
    c.secondary = argb(0xFFFF9F0A);
    c.onSecondary = argb(0xFF1A1C4A);
    c.error = argb(0xFFFF3B30);
    c.onError = Qt::white;
    c.surface = p.surface;
    c.onSurface = p.text;
    c.secondaryContainer = p.fill;
    c.onSecondaryContainer = p.text;
    c.surfaceContainerLowest = p.surface;
    c.surfaceContainerLow = p.surfaceLow;
    c.surfaceContainer = p.surfaceLow;
    c.surfaceContainerHigh = p.surfaceHigh;
    c.surfaceContainerHighest = p.surfaceHighest;
    c.onSurfaceVariant = p.secondaryText;
    c.outline = p.outline;
    c.outlineVariant = p.separator;

    const bool fa = in.persian;
    TextTheme& x = t.text;
    // The numbers are weight, nominal size and nominal line height; the first flag picks the
    // heading face, which matters only in Persian. Here 40 over 34 is stored as a height of about
    // 1.18.
    x.displaySmall = type(500, p.text, 34, 40, true, fa);
    x.headlineMedium = type(700, p.text, 32, 40, true, fa);
    x.headlineSmall = type(700, p.text, 22, 30, true, fa);
    x.titleLarge = type(500, p.text, 20, 28, true, fa);
    x.titleMedium = type(600, p.text, 16, 26, false, fa);
    x.titleSmall = type(600, p.text, 14, 22, false, fa);
    x.bodyLarge = type(400, p.text, 16, 26, false, fa);
    x.bodyMedium = type(400, p.text, 14, 22, false, fa);
    x.bodySmall = type(400, p.secondaryText, 12, 18, false, fa);
    x.labelLarge = type(600, p.text, 14, 18, false, fa);
    x.labelMedium = type(600, p.text, 13, 18, false, fa);
    x.labelSmall = type(600, p.secondaryText, 11, 16, false, fa);

    ControlColors& k = t.controls;
    k.highlight = withOpacity(p.text, 0.08);
    // On dark surfaces the accent is moved 45% toward white so that it reads as text; on light
    // ones it is used as it is.
    k.textButton = dark ? mix(c.primary, Qt::white, 0.45) : c.primary;
    k.scrollThumb = withOpacity(p.text, 0.32);
    k.scrollThumbDragged = withOpacity(p.text, 0.50);
    // The thumb lies on a track in the primary colour, so it takes the colour meant for content on
    // primary.
    k.switchThumbOn = c.onPrimary;
    k.switchThumbOff = p.secondaryText;
    k.switchTrackOn = c.primary;
    k.switchTrackOff = withOpacity(p.secondaryText, 0.22);
    k.switchOutlineOff = p.outline;
    k.sliderActive = c.primary;
    k.sliderInactive = withOpacity(p.secondaryText, 0.28);
    k.sliderOverlay = withOpacity(c.primary, 0.12);
    k.progress = c.primary;
    k.progressTrack = withOpacity(p.secondaryText, 0.28);
    k.badge = argb(0xFFFF9F0A);
    k.onBadge = argb(0xFF1A1C4A);
    k.focusedInputBorder = withOpacity(p.text, 0.28);
    k.menuShadow = withOpacity(Qt::black, 0.20);
    return t;
}

} // namespace kivo::theme
