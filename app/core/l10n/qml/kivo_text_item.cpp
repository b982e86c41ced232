/*
 * Turns the given text into the displayed text, lays it out and paints the result. Text, verbatim
 * and locale changes go through retranslate, which ends in relayout; font and layout setters store
 * their option and call relayout directly, while a colour change only repaints. relayout also
 * derives the implicit size, so a change of width leads back to it through geometryChange.
 */
#include "kivo_text_item.h"

#include "core/l10n/translation.h"
#include "digit_font.h"

#include <QPainter>

namespace kivo::l10n {

KivoTextItem::KivoTextItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    m_options.digitFontFamily = DigitFont::instance()->family();
    setAntialiasing(true);
    // An item with a family of its own ignores changes of the shared one until it is reset.
    connect(DigitFont::instance(), &DigitFont::changed, this, [this] {
        if (!m_ownDigitFamily)
            useDigitFamily(DigitFont::instance()->family());
    });
    // Translation happens when shown, so a change of language or digit mode shows at once.
    connect(LocaleNotifier::instance(), &LocaleNotifier::changed, this, &KivoTextItem::retranslate);
}

void KivoTextItem::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    retranslate();
}

void KivoTextItem::setVerbatim(bool verbatim)
{
    if (verbatim == m_verbatim)
        return;
    m_verbatim = verbatim;
    emit verbatimChanged();
    retranslate();
}

void KivoTextItem::setFont(const QFont& font)
{
    if (font == m_options.font)
        return;
    m_options.font = font;
    emit fontChanged();
    relayout();
}

void KivoTextItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void KivoTextItem::setDigitFontFamily(const QString& family)
{
    // Set before the comparison in useDigitFamily, so choosing the family already in use still
    // detaches the item from the shared one.
    m_ownDigitFamily = true;
    useDigitFamily(family);
}

void KivoTextItem::resetDigitFontFamily()
{
    m_ownDigitFamily = false;
    useDigitFamily(DigitFont::instance()->family());
}

void KivoTextItem::useDigitFamily(const QString& family)
{
    if (family == m_options.digitFontFamily)
        return;
    m_options.digitFontFamily = family;
    emit digitFontFamilyChanged();
    relayout();
}

void KivoTextItem::setHorizontalAlignment(int alignment)
{
    if (Qt::Alignment(alignment) == m_options.alignment)
        return;
    m_options.alignment = Qt::Alignment(alignment);
    emit layoutChanged();
    relayout();
}

void KivoTextItem::setWrapMode(int mode)
{
    if (mode == int(m_options.wrapMode))
        return;
    m_options.wrapMode = QTextOption::WrapMode(mode);
    emit layoutChanged();
    relayout();
}

void KivoTextItem::setElide(int mode)
{
    if (mode == int(m_options.elide))
        return;
    m_options.elide = Qt::TextElideMode(mode);
    emit layoutChanged();
    relayout();
}

void KivoTextItem::setMaximumLineCount(int lines)
{
    if (lines == m_options.maximumLineCount)
        return;
    // Negative counts become 0, which means no limit.
    m_options.maximumLineCount = std::max(0, lines);
    emit layoutChanged();
    relayout();
}

void KivoTextItem::setLineHeight(qreal factor)
{
    // A factor of zero or less is ignored and the previous one stays, so the stored factor is
    // always positive.
    if (qFuzzyCompare(factor, m_options.lineHeight) || factor <= 0)
        return;
    m_options.lineHeight = factor;
    emit layoutChanged();
    relayout();
}

void KivoTextItem::setTextDirection(int direction)
{
    if (direction == int(m_options.direction))
        return;
    m_options.direction = Qt::LayoutDirection(direction);
    emit layoutChanged();
    relayout();
}

void KivoTextItem::retranslate()
{
    const QString shown = m_verbatim ? m_text : kivo::l10n::tr(m_text); // not QObject::tr
    if (shown != m_display) {
        m_display = shown;
        emit displayTextChanged();
    }
    // Runs even when the text is unchanged, because a new language can move the natural side of a
    // verbatim text too.
    relayout();
}

void KivoTextItem::relayout()
{
    // Setting the implicit size below can change the item's width and call geometryChange, which
    // would start this again in the middle of a pass.
    if (m_laying)
        return;
    m_laying = true;
    // Rows follow the interface's direction; the text's own direction only orders it inside.
    m_options.naturalSide = direction(currentLanguage);
    // The first pass ignores the item's width to find the implicit width. With wrapping on, a text
    // 180 wide in an item set to 100 reports an implicit width of 180, then is laid out again at
    // 100, and the implicit height comes from those wrapped lines.
    DigitRunLayoutOptions unconstrained = m_options;
    unconstrained.width = -1;
    m_layout.layout(m_display, unconstrained);
    setImplicitWidth(m_layout.size().width());
    // With a width of its own the text wraps and elides within it.
    if (widthValid() && width() > 0) {
        DigitRunLayoutOptions constrained = m_options;
        constrained.width = width();
        m_layout.layout(m_display, constrained);
    }
    setImplicitHeight(m_layout.size().height());
    // Cleared before the signal, so a handler of laidOut that changes an option gets a fresh
    // layout.
    m_laying = false;
    emit laidOut();
    update();
}

void KivoTextItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Height and position do not affect the layout, so only a new width costs a pass.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void KivoTextItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    relayout();
}

void KivoTextItem::paint(QPainter* painter)
{
    m_layout.draw(painter, m_color);
}

} // namespace kivo::l10n
