#include "digit_run_layout.h"

#include "core/l10n/translation.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <cmath>
#include <limits>

namespace kivo::l10n {
namespace {

constexpr qreal unlimited = 1e7;
const QChar ellipsis(0x2026);

QList<QTextLayout::FormatRange> digitFormats(const QString& text, const QString& family)
{
    QList<QTextLayout::FormatRange> ranges;
    if (family.isEmpty())
        return ranges;
    int pos = 0;
    for (const DigitRun& run : splitDigitRuns(text)) {
        if (run.isDigits) {
            QTextLayout::FormatRange r;
            r.start = pos;
            r.length = int(run.text.size());
            // Only the family changes: size, weight and style stay those of the surrounding text.
            r.format.setFontFamilies(QStringList{family});
            ranges.append(r);
        }
        pos += int(run.text.size());
    }
    return ranges;
}

} // namespace

bool DigitRunLayout::build(const QString& text, qreal width, QTextOption::WrapMode wrap)
{
    QString lines = text;
    lines.replace(u'\n', QChar(QChar::LineSeparator)); // same length: the digit ranges still hold
    m_layout = std::make_unique<QTextLayout>(lines, m_options.font);
    QTextOption option;
    option.setWrapMode(width < 0 ? QTextOption::NoWrap : wrap);
    option.setTextDirection(m_direction);
    // QTextLayout aligns by the side it is given, on the screen. An explicit side is kept; without
    // one the text takes the natural side (the interface's start, else the text's own).
    Qt::Alignment align = m_options.alignment & Qt::AlignHorizontal_Mask;
    if (!align) {
        const Qt::LayoutDirection side =
            m_options.naturalSide != Qt::LayoutDirectionAuto ? m_options.naturalSide : m_direction;
        align = side == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    }
    option.setAlignment(align);
    m_layout->setTextOption(option);
    m_layout->setFormats(digitFormats(text, m_options.digitFontFamily));

    const qreal lineWidth = width < 0 ? m_naturalWidth : width;
    const qreal lineHeight = QFontMetricsF(m_options.font).height() * m_options.lineHeight;
    const int maxLines = m_options.maximumLineCount > 0 ? m_options.maximumLineCount : std::numeric_limits<int>::max();
    qreal y = 0;
    qreal widest = 0;
    m_lineCount = 0;
    bool leftOver = false;
    m_layout->beginLayout();
    for (;;) {
        // A line once created is drawn, laid out or not: past the last line allowed, what is left
        // is read from where the last line ends, never by creating one more.
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += m_options.lineHeight == 1.0 ? line.height() : lineHeight;
        widest = std::max(widest, line.naturalTextWidth());
        ++m_lineCount;
        if (m_lineCount == maxLines) {
            leftOver = line.textStart() + line.textLength() < text.size();
            break;
        }
    }
    m_layout->endLayout();
    m_size = QSizeF(width < 0 ? std::ceil(widest) : width, std::ceil(y));
    return leftOver;
}

qreal DigitRunLayout::singleLineWidth(const QString& text) const
{
    QTextLayout probe(text, m_options.font);
    probe.setFormats(digitFormats(text, m_options.digitFontFamily));
    probe.beginLayout();
    QTextLine line = probe.createLine();
    if (!line.isValid()) {
        probe.endLayout();
        return 0;
    }
    line.setLineWidth(unlimited);
    probe.endLayout();
    return line.naturalTextWidth();
}

void DigitRunLayout::layout(const QString& text, const DigitRunLayoutOptions& options)
{
    m_options = options;
    m_direction = options.direction != Qt::LayoutDirectionAuto ? options.direction
                                                                : (text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_shown = text;
    m_truncated = false;

    qreal natural = 0;
    for (const QString& paragraph : text.split(u'\n'))
        natural = std::max(natural, singleLineWidth(paragraph));
    m_naturalWidth = std::ceil(natural);

    const qreal width = options.width;
    bool leftOver = build(text, width, options.wrapMode);
    const bool singleLine = options.wrapMode == QTextOption::NoWrap || options.maximumLineCount == 1;
    const bool overflows = width >= 0 && singleLine && natural > width + 0.5;
    if (!(leftOver || overflows))
        return;
    m_truncated = true;
    if (options.elide == Qt::ElideNone || width < 0)
        return;

    if (singleLine && options.elide != Qt::ElideRight) {
        // Left and middle eliding apply to one line, measured in the surrounding font.
        const QString firstLine = text.section(u'\n', 0, 0);
        m_shown = QFontMetricsF(options.font).elidedText(firstLine, options.elide, width);
        build(m_shown, width, QTextOption::NoWrap);
        return;
    }

    // Keep every line before the last one shown and end the last one with an ellipsis.
    int lastStart = 0;
    if (m_layout->lineCount() > 0)
        lastStart = m_layout->lineAt(m_layout->lineCount() - 1).textStart();
    const QString head = text.left(lastStart);
    QString rest = text.mid(lastStart).section(u'\n', 0, 0);
    qsizetype lo = 0, hi = rest.size();
    // The longest prefix that fits with the ellipsis: on one line, and laid out after the lines
    // before it without wrapping into one line more (a long word may break where it measured whole).
    auto fits = [&](qsizetype n) {
        const QString candidate = rest.left(n).trimmed() + ellipsis;
        if (singleLineWidth(candidate) > width)
            return false;
        return singleLine || !build(head + candidate, width, options.wrapMode);
    };
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    m_shown = head + rest.left(lo).trimmed() + ellipsis;
    build(m_shown, width, singleLine ? QTextOption::NoWrap : options.wrapMode);
}

QList<QPair<int, int>> DigitRunLayout::digitRanges() const
{
    QList<QPair<int, int>> out;
    if (!m_layout)
        return out;
    for (const QTextLayout::FormatRange& r : m_layout->formats())
        out.append({r.start, r.length});
    return out;
}

void DigitRunLayout::draw(QPainter* painter, const QColor& color) const
{
    if (!m_layout)
        return;
    painter->save();
    painter->setPen(color);
    painter->setRenderHint(QPainter::TextAntialiasing);
    m_layout->draw(painter, QPointF(0, 0));
    painter->restore();
}

} // namespace kivo::l10n
