/*
 * Loads a person's picture, decodes it near the size it is shown at and paints it through a round
 * mask. A new source or width runs fetch, which clears the old picture, tries the process-wide
 * cache and otherwise asks the provider, whose answer arrives in a callback. The generation
 * counter ties an answer to the request it belongs to. The circle is cut at paint time, so cached
 * images stay rectangular and independent of the screen's pixel ratio.
 */
#include "avatar_photo.h"

#include "avatar_face.h"
#include "kit_providers.h"
#include "core/theme/theme_inputs.h"

#include <QBuffer>
#include <QCache>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QRadialGradient>

namespace kivo::widgets {

namespace {

// Decoded photos by address and decode width; a new picture version is a new address.
QCache<QString, QImage>& cache()
{
    static QCache<QString, QImage> c(64);
    return c;
}

QImage decode(const QByteArray& bytes, int width)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    // Keeps the proportions: 1200×800 at width 144 becomes 144×96. When the size can't be told
    // beforehand, the picture is read at its full size.
    if (full.isValid() && full.width() > 0 && width > 0)
        reader.setScaledSize(QSize(width, qMax(1, qRound(double(full.height()) * width / full.width()))));
    return reader.read();
}

} // namespace

QImage circleMasked(const QImage& photo, qreal size, qreal dpr)
{
    const int px = qMax(1, qRound(size * dpr));
    QImage out(px, px, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    const qreal p = 1.0 / dpr;
    const qreal r = size / 2;
    QPainter g(&out);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fill the circle: the photo covers the inset box, cropped to a square.
    const QRectF box(p, p, size - 2 * p, size - 2 * p);
    const qreal side = qMin(photo.width(), photo.height());
    // The middle square: a 144×96 photo is cut to 96×96 starting at x = 24.
    const QRectF src((photo.width() - side) / 2, (photo.height() - side) / 2, side, side);
    g.drawImage(box, photo, src);
    QRadialGradient mask(QPointF(r, r), r);
    // At size 48 and ratio 1 the mask is solid up to radius 22 and gone from 23 on. The bounds
    // matter for tiny sizes, where r - 2p falls below 0 and is no valid stop.
    mask.setColorAt(qBound(0.0, (r - 2 * p) / r, 1.0), Qt::black);
    mask.setColorAt(qBound(0.0, (r - p) / r, 1.0), Qt::transparent);
    mask.setColorAt(1.0, Qt::transparent);
    g.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    g.fillRect(QRectF(0, 0, size, size), mask);
    return out;
}

AvatarPhoto::AvatarPhoto(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AvatarPhoto::setSource(const QUrl& url)
{
    if (url == m_source)
        return;
    m_source = url;
    emit sourceChanged();
    fetch();
}

void AvatarPhoto::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (qRound(newGeometry.width()) != qRound(oldGeometry.width()))
        fetch();
}

void AvatarPhoto::setImage(const QImage& image)
{
    const bool was = loaded();
    m_image = image;
    update();
    if (was != loaded())
        emit loadedChanged();
}

void AvatarPhoto::fetch()
{
    // Counted up before the early returns, so clearing the source also drops an answer still on
    // its way.
    const quint64 gen = ++m_generation;
    setImage({});
    const int width = qRound(3 * this->width());
    if (!m_source.isValid() || width <= 0)
        return;
    const QString key = m_source.toString(QUrl::FullyEncoded) + QLatin1Char('@') + QString::number(width);
    if (QImage* hit = cache().object(key))
        return setImage(*hit);

    const auto photos = theme::appContainer().read(avatarPhotosProvider);
    if (!photos)
        return; // no pictures to have (signed out)
    // A newer source or size supersedes this request: its answer is dropped.
    photos->fetch(m_source, [self = QPointer<AvatarPhoto>(this), gen, key, width](const QByteArray& bytes) {
        if (!self || gen != self->m_generation || bytes.isEmpty())
            return;
        const QImage image = decode(bytes, width);
        if (image.isNull())
            return;
        // The cache owns the copy it is given; at a cost of 1 each it holds 64 pictures before it
        // drops the least recently used.
        cache().insert(key, new QImage(image));
        self->setImage(image);
    });
}

void AvatarPhoto::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0)
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QPointF(0, 0), circleMasked(m_image, width(), dpr));
}

} // namespace kivo::widgets
