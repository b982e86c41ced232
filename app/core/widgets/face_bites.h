#pragma once
// FaceBites: the shape a face of a group keeps, its circle less the bites of the faces laid
// over it, painted opaque for use as the face's mask. Repainted only when the shape changes.
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class FaceBites : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // [{x, y, radius}] in the face's own square
    Q_PROPERTY(QVariantList bites READ bites WRITE setBites NOTIFY bitesChanged)
public:
    explicit FaceBites(QQuickItem* parent = nullptr);
    QVariantList bites() const { return m_bites; }
    void setBites(const QVariantList& bites);
    void paint(QPainter* painter) override;

signals:
    void bitesChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QVariantList m_bites;
};

} // namespace kivo::widgets
