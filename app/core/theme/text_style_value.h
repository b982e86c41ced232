/*
 * Wraps one TextStyle for QML and exposes it through read-only properties. The wrapper holds the
 * nominal style, and the scaled font is worked out from it on each read.
 */
#pragma once
// A text style as a QML value: font, colour and line height (a multiple of the size).
#include "text_style.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivo::theme {

class TextStyleValue {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QFont font READ font CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)
    Q_PROPERTY(qreal size READ size CONSTANT)
    Q_PROPERTY(int weight READ weight CONSTANT)
    Q_PROPERTY(QString family READ family CONSTANT)
public:
    TextStyleValue() = default;
    explicit TextStyleValue(TextStyle s)
        : m_style(std::move(s))
    {
    }
    QFont font() const { return m_style.font(); }
    QColor color() const { return m_style.color; }
    // A style without a height reports 1.0, a neutral multiplier, where 0 would collapse the
    // lines.
    qreal lineHeight() const { return m_style.height > 0 ? m_style.height : 1.0; }
    // The nominal size; the pixel size in font() also has the text scales applied.
    qreal size() const { return m_style.size; }
    int weight() const { return m_style.weight; }
    QString family() const { return m_style.family; }
    const TextStyle& style() const { return m_style; }
    // Compares the stored styles only, so a change of the desktop's text size does not make two
    // values differ.
    bool operator==(const TextStyleValue& o) const { return m_style == o.m_style; }

private:
    TextStyle m_style;
};

} // namespace kivo::theme
