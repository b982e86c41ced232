/*
 * Paints the dialled number centred, with gaps between its digit groups, and converts between text
 * indexes and x positions. runs cuts the text into groups, and painting, width, cursor and hit
 * testing all measure through it with the same font, which keeps them in agreement. The gaps exist
 * only in the drawing, so indexes are those of the plain text. The setters emit layoutChanged or
 * appearanceChanged, and both lead to a repaint.
 */
#include "dial_field_item.h"

#include "core/l10n/digits.h"
#include "dial_matcher.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace kivo::calls {

DialFieldText::DialFieldText(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &DialFieldText::layoutChanged, this, [this] { update(); });
    connect(this, &DialFieldText::appearanceChanged, this, [this] { update(); });
    // The text is centred in the item, so a new width moves it even when nothing else changed.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
}

void DialFieldText::setText(const QString& t)
{
    if (m_text == t)
        return;
    m_text = t;
    Q_EMIT layoutChanged();
}

void DialFieldText::setFont(const QFont& f)
{
    if (m_font == f)
        return;
    m_font = f;
    Q_EMIT layoutChanged();
}

void DialFieldText::setPersian(bool on)
{
    if (m_persian == on)
        return;
    m_persian = on;
    Q_EMIT layoutChanged();
}

void DialFieldText::setDigitFamily(const QString& family)
{
    if (m_digitFamily == family)
        return;
    m_digitFamily = family;
    Q_EMIT layoutChanged();
}

// These values change how the field looks but not where its characters stand, so the setters emit
// appearanceChanged and leave layoutChanged alone.
#define KIVO_SETTER(name, member, type)                                                                                 \
    void DialFieldText::name(type v)                                                                                    \
    {                                                                                                                   \
        if (member == v)                                                                                                \
            return;                                                                                                     \
        member = v;                                                                                                     \
        Q_EMIT appearanceChanged();                                                                                     \
    }
KIVO_SETTER(setColor, m_color, const QColor&)
KIVO_SETTER(setSelectionColor, m_selectionColor, const QColor&)
KIVO_SETTER(setCursorColor, m_cursorColor, const QColor&)
KIVO_SETTER(setSelectionStart, m_selStart, int)
KIVO_SETTER(setSelectionEnd, m_selEnd, int)
KIVO_SETTER(setCursorVisible, m_cursorVisible, bool)
#undef KIVO_SETTER

QFont DialFieldText::drawnFont(qreal size) const
{
    QFont f = m_font;
    // The digit family comes first and the field's own family serves the characters it lacks.
    if (m_persian && !m_digitFamily.isEmpty())
        f.setFamilies({m_digitFamily, m_font.family()});
    // Qt accepts only pixel sizes above zero, hence the lower limit of 1.
    f.setPixelSize(std::max(1, qRound(size)));
    return f;
}

// Must be as long as m_text, because runs cuts it at indexes worked out from m_text.
QString DialFieldText::shownText() const { return m_persian ? l10n::toPersianDigits(m_text) : m_text; }

QList<DialFieldText::Run> DialFieldText::runs(const QFont& font) const
{
    const QString shown = shownText();
    const QSet<int> gaps = numberGaps(m_text);
    const QFontMetricsF metrics(font);
    const qreal gap = gapShare * font.pixelSize();
    QList<Run> out;
    qreal x = 0;
    int start = 0;
    // A gap index names the character before the gap: with a gap at 2, "123456" gives "123"
    // starting at 0 and "456" starting at 3. The loop runs one past the end to close the last run,
    // and an empty text still gives one empty run.
    for (int i = 0; i <= shown.size(); ++i) {
        if (i == shown.size() || gaps.contains(i - 1)) {
            if (i > start || out.isEmpty()) {
                Run r{start, shown.mid(start, i - start), x};
                x += metrics.horizontalAdvance(r.text);
                out.append(r);
            }
            if (i < shown.size())
                x += gap;
            start = i;
        }
    }
    return out;
}

qreal DialFieldText::contentWidth() const
{
    // pixelSize() is -1 for a font set in points, so baseSize steps in. The other measuring
    // methods and paint must choose the same way, or the cursor drifts from the digits.
    const QFont f = drawnFont(m_font.pixelSize() > 0 ? m_font.pixelSize() : baseSize);
    const QList<Run> r = runs(f);
    if (r.isEmpty())
        return 0;
    return r.last().x + QFontMetricsF(f).horizontalAdvance(r.last().text);
}

// Goes negative when the number is wider than the item, which then overflows equally on both
// sides.
qreal DialFieldText::left() const { return (width() - contentWidth()) / 2; }

qreal DialFieldText::cursorX(int index) const
{
    const QFont f = drawnFont(m_font.pixelSize() > 0 ? m_font.pixelSize() : baseSize);
    const QFontMetricsF metrics(f);
    const QList<Run> r = runs(f);
    index = std::clamp(index, 0, int(m_text.size()));
    // Searched from the last run, so an index at the start of a group belongs to that group: with
    // runs starting at 0 and 3, index 3 puts the cursor after the gap, not before it.
    for (qsizetype k = r.size() - 1; k >= 0; --k) {
        if (index >= r[k].start)
            return left() + r[k].x + metrics.horizontalAdvance(r[k].text.left(index - r[k].start));
    }
    return left();
}

int DialFieldText::positionAt(qreal x) const
{
    int best = 0;
    qreal bestDistance = std::numeric_limits<qreal>::max();
    for (int i = 0; i <= m_text.size(); ++i) {
        const qreal d = std::abs(cursorX(i) - x);
        // On a tie the strict comparison keeps the lower index. Any x gives a valid index, even
        // one outside the text.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

qreal DialFieldText::fittedSize(qreal available) const
{
    // Measured at baseSize whatever font is set, so a size set from this result does not feed back
    // into the next one.
    const QFont f = drawnFont(baseSize);
    const qreal measured = (QFontMetricsF(f).horizontalAdvance(shownText()) + baseSize * gapShare * numberGaps(m_text).size())
        * 1.06;
    const qreal room = available - 32;
    if (measured <= room || measured <= 0)
        return baseSize;
    // With 332 available the room is 300; a measured width of 400 then gives three quarters of
    // baseSize, though never less than 20. baseSize must not be below 20, as std::clamp needs
    // ordered limits.
    return std::clamp(room * baseSize / measured, 20.0, baseSize);
}

void DialFieldText::paint(QPainter* painter)
{
    const QFont f = drawnFont(m_font.pixelSize() > 0 ? m_font.pixelSize() : baseSize);
    const QFontMetricsF metrics(f);
    // Centres the box from ascent to descent: a height of 60 with ascent 30 and descent 10 puts
    // the baseline at 40 and the box from 10 to 50.
    const qreal baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    const qreal x0 = left();
    // Filled before the text so that the digits stay on top. The ends may come in either order.
    if (m_selStart != m_selEnd) {
        const qreal a = cursorX(std::min(m_selStart, m_selEnd));
        const qreal b = cursorX(std::max(m_selStart, m_selEnd));
        painter->fillRect(QRectF(a, baseline - metrics.ascent(), b - a, metrics.ascent() + metrics.descent()),
            m_selectionColor);
    }
    painter->setFont(f);
    painter->setPen(m_color);
    for (const Run& r : runs(f))
        painter->drawText(QPointF(x0 + r.x, baseline), r.text);
    if (m_cursorVisible) {
        const qreal h = 1.05 * f.pixelSize();
        // The cursor stands at the selection's end, the side that moves, and its 2.5 width is
        // centred on that position.
        const qreal cx = cursorX(m_selEnd);
        painter->fillRect(QRectF(cx - 1.25, height() / 2 - h / 2, 2.5, h), m_cursorColor);
    }
}

} // namespace kivo::calls
