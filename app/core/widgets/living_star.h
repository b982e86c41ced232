#pragma once
// LivingStarPainter: the six-armed star painted in code at one moment of its cycle (the
// clock, 0..1 of 630 s). It reuses the five prepared arm outlines on every frame.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class LivingStarPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The fastest it moves at its size, in pixels a second (livingStarPace).
    Q_PROPERTY(qreal pace READ pace NOTIFY paceChanged)
public:
    explicit LivingStarPainter(QQuickItem* parent = nullptr);
    qreal clock() const { return m_clock; }
    void setClock(qreal c);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    void paint(QPainter* painter) override;
    qreal pace() const;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void clockChanged();
    void colorChanged();
    void paceChanged();

private:
    qreal m_clock = 0;
    QColor m_color = Qt::white;
};

} // namespace kivo::widgets
