#pragma once
// GlassRim: the thin bright ring of the glass look, with two highlights on a faint ring.
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class GlassRim : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit GlassRim(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    // Stroke width of the ring for a shortest side: 1.2 % of it, between 1 and 2.
    static qreal strokeFor(qreal shortestSide);
};

} // namespace kivo::widgets
