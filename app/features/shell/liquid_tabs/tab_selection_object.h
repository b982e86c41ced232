#pragma once
// TabSelection for QML: the loupe's and the platter's shapes from the loupe tab bar's springs,
// for the area the tabs share (`area`, the bar inside its padding). `listenable` fires whenever
// the position, press or jelly spring moves; the shapes below change with it, read by the rows'
// shader and the loupe's layout at paint time.
#include "listenable_transform.h"
#include "tab_selection.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kivo::liquid_tabs {

class TabSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by LoupeTabBarState")
    Q_PROPERTY(kivo::liquid_tabs::Listenable* listenable READ listenable CONSTANT)
    Q_PROPERTY(QSizeF area READ area WRITE setArea NOTIFY changed)
    Q_PROPERTY(qreal pressAmount READ pressAmount NOTIFY changed)
    Q_PROPERTY(qreal iconGrowth READ iconGrowth NOTIFY changed)
    Q_PROPERTY(qreal tintScale READ tintScale NOTIFY changed)
    Q_PROPERTY(QRectF restingRect READ restingRect NOTIFY changed)
    Q_PROPERTY(QRectF rect READ rect NOTIFY changed)
    Q_PROPERTY(QRectF maskRect READ maskRect NOTIFY changed)
    // The platter's strength: 1 at rest, fading to 0 as the loupe lifts.
    Q_PROPERTY(qreal platterOpacity READ platterOpacity NOTIFY changed)
    // The loupe's squash about its centre, for the loupe's own transform.
    Q_PROPERTY(kivo::liquid_tabs::TransformFunction* jellyTransform READ jellyTransform CONSTANT)
public:
    using Source = std::function<SelectionValues()>;
    explicit TabSelection(Source values, QObject* parent = nullptr);

    Listenable* listenable() const { return m_listenable; }
    QSizeF area() const { return m_area; }
    void setArea(QSizeF s);
    TabSelectionGeometry geometry() const { return TabSelectionGeometry { m_values() }; }
    qreal pressAmount() const { return geometry().pressAmount(); }
    qreal iconGrowth() const { return geometry().iconGrowth(); }
    qreal tintScale() const { return geometry().tintScale(); }
    QRectF restingRect() const { return geometry().restingRect(m_area); }
    QRectF rect() const { return geometry().rect(m_area); }
    QRectF maskRect() const { return geometry().maskRect(m_area); }
    qreal platterOpacity() const;
    TransformFunction* jellyTransform() const { return m_jelly; }
    // Called by the bar after a frame in which the springs moved.
    void moved();

signals:
    void changed();

private:
    Source m_values;
    QSizeF m_area;
    Listenable* m_listenable;
    TransformFunction* m_jelly;
};

} // namespace kivo::liquid_tabs
