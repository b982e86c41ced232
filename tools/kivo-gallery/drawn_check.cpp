#include "drawn_check.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

namespace kivo::gallery {

namespace {

// The part of the item the window shows: inside every clipping ancestor, and only when no
// ancestor hides it or makes it (nearly) transparent.
QRectF shownRect(QQuickItem* item)
{
    qreal opacity = 1;
    QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem* p = item; p; p = p->parentItem()) {
        if (!p->isVisible())
            return {};
        opacity *= p->opacity();
        if (p != item && p->clip())
            r &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    }
    return opacity < 0.2 ? QRectF() : r;
}

bool flat(const QImage& shot, const QRect& r)
{
    const QRgb first = shot.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

void check(QQuickItem* item, const QImage& shot, qreal dpr, QStringList& out)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString().trimmed();
        const QColor colour = item->property("color").value<QColor>();
        const QRectF shown = shownRect(item);
        const QRect px = QRectF(shown.topLeft() * dpr, shown.size() * dpr).toAlignedRect() & shot.rect();
        if (!text.isEmpty() && colour.alphaF() > 0.2 && px.width() >= 4 && px.height() >= 4 && flat(shot, px))
            out << QStringLiteral("\"%1\" at %2,%3").arg(text.left(40)).arg(px.x()).arg(px.y());
    }
    for (QQuickItem* child : item->childItems())
        check(child, shot, dpr, out);
}

} // namespace

QStringList undrawnTexts(QQuickItem* root, const QImage& shot)
{
    QStringList out;
    const QImage argb = shot.convertToFormat(QImage::Format_ARGB32);
    const qreal dpr = root->window() ? root->window()->effectiveDevicePixelRatio() : 1.0;
    check(root, argb, dpr, out);
    return out;
}

QStringList mappedGlDrivers()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression driver(QStringLiteral("(_dri\\.so|libgallium|libLLVM|libGLX_mesa|libEGL_mesa)[^/]*$"));
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
        if (line.contains('/') && driver.match(path).hasMatch() && !found.contains(path))
            found << path;
    }
    return found;
}

} // namespace kivo::gallery
