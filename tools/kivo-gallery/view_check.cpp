#include "view_check.h"

#include <QQuickItem>
#include <QVariant>
#include <cstdlib>

namespace kivo::gallery {

namespace {

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 && std::abs(qBlue(a) - qBlue(b)) <= 8;
}

bool isText(const QQuickItem* item)
{
    // Text, not TextInput or TextEdit: fields scroll their text by design.
    return item->inherits("QQuickText");
}

// Whether something between the item and the root cuts off what spills out of the item.
bool clipped(const QQuickItem* item, const QQuickItem* root)
{
    for (const QQuickItem* i = item; i && i != root; i = i->parentItem())
        if (i->clip())
            return true;
    return false;
}

void collect(QQuickItem* item, QQuickItem* root, QStringList& out)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (isText(item) && !item->property("text").toString().isEmpty() && !clipped(item, root)) {
        // Half a pixel of rounding is no overflow; a glyph's worth is.
        const qreal tolerance = 1.5;
        const qreal cw = item->property("contentWidth").toReal(), ch = item->property("contentHeight").toReal();
        const bool wide = cw > item->width() + tolerance;
        const bool tall = ch > item->height() + tolerance && item->property("wrapMode").toInt() != 0;
        if (wide || tall) {
            const QString name = item->objectName().isEmpty() ? QStringLiteral("a text") : item->objectName();
            out << QStringLiteral("%1 \"%2\" %3x%4 in %5x%6")
                       .arg(name, item->property("text").toString().left(60))
                       .arg(qRound(cw))
                       .arg(qRound(ch))
                       .arg(qRound(item->width()))
                       .arg(qRound(item->height()));
        }
    }
    for (QQuickItem* child : item->childItems())
        collect(child, root, out);
}

} // namespace

bool looksBlank(const QImage& shot)
{
    if (shot.isNull())
        return true;
    const QImage img = shot.convertToFormat(QImage::Format_RGB32);
    const QRgb surface = img.pixel(0, 0);
    qint64 differing = 0, total = 0;
    for (int y = 0; y < img.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); x += 2, ++total)
            differing += near(line[x], surface) ? 0 : 1;
    }
    // A view with anything on it differs in far more than one pixel in a thousand.
    return differing * 1000 < total;
}

QStringList overflowingTexts(QQuickItem* root)
{
    QStringList out;
    if (root)
        collect(root, root, out);
    return out;
}

} // namespace kivo::gallery
