/*
 * Encodes a text into a grid of booleans when the text changes and keeps that grid for painting,
 * so a repaint or a resize does not run the encoder again.
 */
#include "devices_section_qr.h"

#include <QPainter>
#include <qrencode.h>

namespace kivo::settings {

QList<QList<bool>> qrModules(const QString& text)
{
    QList<QList<bool>> rows;
    if (text.isEmpty())
        return rows;
    QRcode* code = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return rows;
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        // Only the lowest bit of a libqrencode module byte tells dark from light; the other bits
        // describe the module's role and must be masked off.
        for (int x = 0; x < code->width; ++x)
            row.append(code->data[y * code->width + x] & 1);
        rows.append(row);
    }
    QRcode_free(code);
    return rows;
}

QrCode::QrCode(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCode::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_modules = qrModules(text);
    update();
    Q_EMIT textChanged();
}

void QrCode::paint(QPainter* painter)
{
    const int n = int(m_modules.size());
    if (n == 0)
        return;
    // Whole pixels per module keep the edges sharp for a camera.
    const qreal side = std::min(width(), height());
    // A 200 px side with 29 modules gives 6 px each, 174 px in all, and an offset of 13 px on
    // either side.
    const int module = std::max(1, int(side / n));
    const qreal offset = (side - module * n) / 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (m_modules[y][x])
                painter->drawRect(QRectF(offset + x * module, offset + y * module, module, module));
        }
    }
}

} // namespace kivo::settings
