#pragma once
// Accent colour rules: the organisation's accent text, the colour for text on an accent,
// and the desktop's accent as the settings portal reports it.
#include <QColor>
#include <QString>
#include <QVariant>
#include <optional>

namespace kivo::theme {

// 0xFF14142B on light colours (relative luminance above 0.5), white otherwise.
QColor onAccent(const QColor& colour);

// "#rrggbb" (any case) as an opaque colour; nothing for other texts and for the three
// accents that are the brand colour in disguise, so the palette's brand colour is used.
std::optional<QColor> parseOrganizationAccent(const std::optional<QString>& text);

// The colour used when the desktop answers but has no accent set (or an unreadable one).
QColor defaultSystemAccent();

// The `accent-color` value of the portal's org.freedesktop.appearance namespace: a
// (ddd) structure of red, green and blue in 0..1, possibly wrapped in variants.
// Nothing when the value is not such a structure or a component is out of range
// (the portal's way of saying "not set").
std::optional<QColor> accentFromPortalValue(const QVariant& value);

} // namespace kivo::theme
