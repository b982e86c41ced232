#pragma once
// Lays out one plain text with its Persian digit runs in their own font family (at the
// surrounding size and weight): wrapping, a line limit, eliding and alignment. No markup is
// ever interpreted; the text is drawn exactly as given.
#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace kivo::l10n {

struct DigitRunLayoutOptions {
    QFont font;
    QString digitFontFamily;
    qreal width = -1;                       // below 0: as wide as the text needs
    QTextOption::WrapMode wrapMode = QTextOption::NoWrap;
    Qt::TextElideMode elide = Qt::ElideNone;
    int maximumLineCount = 0;               // 0: no limit
    qreal lineHeight = 1.0;                 // a multiple of the font's line height
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto; // Auto: from the text
    Qt::Alignment alignment = {};           // empty: the natural side
    // The side a text without an alignment of its own starts at: the interface's direction, so
    // a Latin label in a Persian row sits where the row starts. Auto: the text's own direction.
    Qt::LayoutDirection naturalSide = Qt::LayoutDirectionAuto;
};

class DigitRunLayout {
public:
    void layout(const QString& text, const DigitRunLayoutOptions& options);

    QString shownText() const { return m_shown; }  // after eliding
    QSizeF size() const { return m_size; }
    qreal naturalWidth() const { return m_naturalWidth; } // one unbroken line per paragraph
    int lineCount() const { return m_lineCount; }
    bool truncated() const { return m_truncated; }
    Qt::LayoutDirection direction() const { return m_direction; }
    // The ranges drawn in the digit font (start, length), for checks.
    QList<QPair<int, int>> digitRanges() const;
    const QTextLayout* textLayout() const { return m_layout.get(); }

    void draw(QPainter* painter, const QColor& color) const;

private:
    // Lays `text` out; returns whether text was left over beyond the line limit.
    bool build(const QString& text, qreal width, QTextOption::WrapMode wrap);
    qreal singleLineWidth(const QString& text) const;

    DigitRunLayoutOptions m_options;
    std::unique_ptr<QTextLayout> m_layout;
    QString m_shown;
    QSizeF m_size;
    qreal m_naturalWidth = 0;
    int m_lineCount = 0;
    bool m_truncated = false;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
};

} // namespace kivo::l10n
