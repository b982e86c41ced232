/*
 * Renders an SVG into an image at device pixels, tints it if asked, and draws that image in the
 * item. The setters share one changed signal, which the constructor ties to update(); each paint
 * then loads and renders the artwork anew.
 */
#include "svg_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

namespace kivo::widgets {

namespace {
QString pathOf(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}
} // namespace

QImage renderSvg(const QString& path, QSize pixels, const QColor& top, const QColor& bottom)
{
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer svg(path);
    // An unreadable file gives a fully transparent image, an empty size a null one.
    if (!svg.isValid() || pixels.isEmpty())
        return img;
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    if (top.isValid()) {
        // SourceIn keeps the alpha already drawn and replaces the colour, so soft edges survive
        // the tint. A bottom colour without a top one has no effect.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        if (bottom.isValid()) {
            QLinearGradient g(0, 0, 0, pixels.height());
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.fillRect(img.rect(), g);
        } else {
            p.fillRect(img.rect(), top);
        }
    }
    return img;
}

SvgArt::SvgArt(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SvgArt::changed, this, [this] { update(); });
}

void SvgArt::setSource(const QUrl& url)
{
    if (url != m_source) {
        m_source = url;
        emit changed();
    }
}

void SvgArt::setColor(const QColor& c)
{
    if (c != m_color) {
        m_color = c;
        emit changed();
    }
}

void SvgArt::setBottomColor(const QColor& c)
{
    if (c != m_bottom) {
        m_bottom = c;
        emit changed();
    }
}

void SvgArt::paint(QPainter* painter)
{
    if (m_source.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that a fractional size is fully covered: 20.5 at a ratio of 1.5 is 30.75, so
    // 31 pixels.
    QImage img = renderSvg(pathOf(m_source), QSize(qCeil(width() * dpr), qCeil(height() * dpr)), m_color, m_bottom);
    // Without the ratio the image would be drawn at its pixel count in item units, too large on a
    // dense screen.
    img.setDevicePixelRatio(dpr);
    painter->drawImage(QPointF(0, 0), img);
}

} // namespace kivo::widgets
