/*
 * Builds text styles from nominal sizes and turns them into fonts. The styles store nominal
 * values; the fixed scale and the desktop's factor come in only when font() is called, so a style
 * made earlier follows a later change of the factor. That factor is one value for the whole
 * process.
 */
#include "text_style.h"

namespace kivo::theme {

namespace {
qreal g_desktopTextScale = 1;
} // namespace

qreal desktopTextScale() { return g_desktopTextScale; }

// Zero, negative and NaN factors all fail the comparison and become 1, so text cannot vanish.
void setDesktopTextScale(qreal factor) { g_desktopTextScale = factor > 0 ? factor : 1; }

QFont TextStyle::font() const
{
    QFont f;
    QStringList families { family };
    families.append(fallbacks);
    f.setFamilies(families);
    if (weight > 0)
        f.setWeight(QFont::Weight(qBound(1, weight, 1000)));
    // A nominal 14 gives 13 pixels at factor 1, and 16 at 1.25 (16.25 rounded). The lower bound is
    // there because a pixel size must be above zero.
    if (size > 0)
        f.setPixelSize(qMax(1, qRound(size * kTextScale * g_desktopTextScale)));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList fallbackFamilies(bool persian)
{
    // Vazirmatn is the only fallback we ship; other faces may be missing on the system.
    Q_UNUSED(persian);
    return { QStringLiteral("Vazirmatn") };
}

TextStyle type(int weight, const QColor& colour, qreal size, qreal lineHeight, bool heading, bool persian)
{
    TextStyle s;
    s.family = persian ? (heading ? kPersianHeadingFamily : kPersianBodyFamily) : kLatinFamily;
    s.fallbacks = fallbackFamilies(persian);
    s.weight = weight;
    s.color = colour;
    s.size = size;
    // Stored as a ratio: size 14 with line height 22 gives about 1.57. Without a size it stays 0,
    // which avoids dividing by zero.
    s.height = size > 0 ? lineHeight / size : 0;
    return s;
}

TextStyle appFont(int weight, bool persian)
{
    TextStyle s;
    s.family = persian ? kPersianBodyFamily : kLatinFamily;
    s.fallbacks = fallbackFamilies(persian);
    s.weight = weight;
    return s;
}

TextStyle menuLabel(const TextStyle& style, bool persian)
{
    if (!persian)
        return style;
    TextStyle s = style;
    s.family = kPersianHeadingFamily;
    s.fallbacks = fallbackFamilies(true);
    // Only the Persian branch fills in a weight; a Latin style is returned unchanged, even with
    // weight 0.
    if (s.weight == 0)
        s.weight = 400;
    return s;
}

} // namespace kivo::theme
