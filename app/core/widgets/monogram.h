#pragma once
// What a person's avatar shows without a photo: the initials of a name, the gradient pair
// chosen from the name and the glyph of a service code (a presence's colour: presence.h).
#include "presence.h"

#include <QColor>
#include <QString>
#include <optional>
#include <utility>

namespace kivo::widgets {

// The one or two initials of a name, upper-cased; an emoji or pictograph that begins the
// name stands for itself; "" for a blank name.
QString monogram(const QString& name);

// The gradient pair (top, bottom) of a name: 32-bit FNV-1a over the trimmed, lower-cased
// UTF-16 units, modulo the nine pairs.
std::pair<QColor, QColor> monogramColors(const QString& name);
int monogramColorIndex(const QString& name);
quint32 fnv1a32(const QString& text);

enum class Glyph { none, soundWave, starCluster, voicemail, microphone, swapCalls, dialPad, person };
// The icon file name of a glyph (without folder and extension); "" for none.
QString glyphName(Glyph glyph);

// The glyph of a service code such as *97; none for plain numbers.
Glyph serviceCodeIcon(const std::optional<QString>& text);

} // namespace kivo::widgets
