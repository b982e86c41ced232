#pragma once
// SvgArt: an SVG drawn at the item's size, as it is or recoloured (source-in) with one
// colour or a vertical gradient. Used for the brand marks and the kit's glyphs.
#include <QColor>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class SvgArt : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY changed)
    // Invalid (the default): the artwork's own colours.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    // When valid, the recolouring runs from color at the top to bottomColor at the bottom.
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY changed)
public:
    explicit SvgArt(QQuickItem* parent = nullptr);
    QUrl source() const { return m_source; }
    void setSource(const QUrl& url);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    QColor bottomColor() const { return m_bottom; }
    void setBottomColor(const QColor& c);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QUrl m_source;
    QColor m_color;
    QColor m_bottom;
};

// Renders an SVG file (a resource path or file) at size x size pixels, recoloured when
// `top` is valid (with a vertical gradient to `bottom` when that is valid too).
QImage renderSvg(const QString& path, QSize pixels, const QColor& top = {}, const QColor& bottom = {});

} // namespace kivo::widgets
