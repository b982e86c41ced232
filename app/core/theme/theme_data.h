#pragma once
// The light and dark theme data: colour scheme, text styles and the colours of the
// standard controls, all derived from the palette and the accent.
#include "palette.h"
#include "text_style.h"

#include <optional>

namespace kivo::theme {

struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary;
    QColor secondary, onSecondary;
    QColor error, onError;
    QColor surface, onSurface;
    QColor secondaryContainer, onSecondaryContainer;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor onSurfaceVariant;
    QColor outline, outlineVariant;
    bool operator==(const ColorScheme&) const = default;
};

struct TextTheme {
    TextStyle displaySmall, headlineMedium, headlineSmall, titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall, labelLarge, labelMedium, labelSmall;
    bool operator==(const TextTheme&) const = default;
};

// Colours of the standard controls that are not plain colour-scheme entries.
struct ControlColors {
    QColor highlight;           // pressed/hovered highlight
    QColor textButton;          // text buttons' text
    QColor scrollThumb, scrollThumbDragged;
    QColor switchThumbOn, switchThumbOff, switchTrackOn, switchTrackOff, switchOutlineOff;
    QColor sliderActive, sliderInactive, sliderOverlay;
    QColor progress, progressTrack;
    QColor badge, onBadge;
    QColor focusedInputBorder;
    QColor menuShadow;
    bool operator==(const ControlColors&) const = default;
};

struct ThemeData {
    ColorScheme colors;
    TextTheme text;
    ControlColors controls;
    bool operator==(const ThemeData&) const = default;
};

// What the themes depend on besides their brightness.
struct ThemeInputs {
    std::optional<QColor> systemAccent;       // while following the desktop's accent
    std::optional<QColor> organizationAccent; // from the signed-in profile
    bool persian = false;                     // the interface language is Persian
    bool operator==(const ThemeInputs&) const = default;
};

// The accent: the desktop's while following it, else the organisation's, else none.
std::optional<QColor> themeAccent(const ThemeInputs& in);

ThemeData kivoTheme(bool dark, const ThemeInputs& in);

// A colour with its alpha multiplied by `opacity`.
QColor withOpacity(const QColor& c, qreal opacity);
// a mixed toward b by t (0..1).
QColor mix(const QColor& a, const QColor& b, qreal t);

} // namespace kivo::theme
