#include "drawn_check.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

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

struct Shown {
    QQuickItem* item;
    QRect px;
};

// The items in the order they are painted: children after their parent, by z.
void paintOrder(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item->isVisible())
        return;
    out << item;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* child : children)
        paintOrder(child, out);
}

QRect pixels(QQuickItem* item, qreal dpr, const QImage& shot)
{
    const QRectF shown = shownRect(item);
    return QRectF(shown.topLeft() * dpr, shown.size() * dpr).toAlignedRect() & shot.rect();
}

// An opaque rectangle painted later over the whole text (a page over the shell) hides it, when
// its colour is what the picture shows there (a mask's rectangle is in the tree too, unseen).
bool coveredLater(const QList<QQuickItem*>& order, int at, const QRect& px, qreal dpr, const QImage& shot)
{
    const QColor shown = QColor::fromRgb(shot.pixel(px.topLeft()));
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    for (int i = at + 1; i < order.size(); ++i) {
        QQuickItem* r = order[i];
        const QColor fill = r->property("color").value<QColor>();
        if (!r->inherits("QQuickRectangle") || fill.alphaF() < 1 || !near(fill.red(), shown.red())
            || !near(fill.green(), shown.green()) || !near(fill.blue(), shown.blue()))
            continue;
        qreal opacity = 1;
        for (QQuickItem* p = r; p; p = p->parentItem())
            opacity *= p->opacity();
        if (opacity >= 0.99 && pixels(r, dpr, shot).contains(px))
            return true;
    }
    return false;
}

void check(QQuickItem* root, const QImage& shot, qreal dpr, QStringList& out)
{
    QList<QQuickItem*> order;
    paintOrder(root, order);
    for (int i = 0; i < order.size(); ++i) {
        QQuickItem* item = order[i];
        // Qt's text and the app's own (KivoText), which shows its translation.
        const bool kivoText = QByteArray(item->metaObject()->className()).contains("KivoTextItem")
            || item->inherits("kivo::l10n::KivoTextItem");
        if (!item->inherits("QQuickText") && !kivoText)
            continue;
        const QString text = item->property(kivoText ? "displayText" : "text").toString().trimmed();
        const QColor colour = item->property("color").value<QColor>();
        const QRect px = pixels(item, dpr, shot);
        if (text.isEmpty() || colour.alphaF() <= 0.2 || px.width() < 4 || px.height() < 4 || !flat(shot, px))
            continue;
        if (!coveredLater(order, i, px, dpr, shot))
            out << QStringLiteral("\"%1\" at %2,%3").arg(text.left(40)).arg(px.x()).arg(px.y());
    }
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
