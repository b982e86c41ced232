#pragma once
// KivoGlass: whether the liquid-glass look is on, and the layer that glass bends.
// KivoLensStyle: the style of one lens, computed from its inputs and the theme.
#include "core/state/container.h"
#include "lens_style.h"

#include <QColor>
#include <QHash>
#include <QRectF>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class KivoGlassObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KivoGlass)
    QML_SINGLETON
    Q_PROPERTY(bool useLiquidGlass READ useLiquidGlass NOTIFY useLiquidGlassChanged)
    // What lies behind the glass: the item that covers the window below every glass control,
    // whose region behind the lenses is drawn again into a small texture for them to sample.
    // GlassBackdrop sets itself here.
    Q_PROPERTY(QQuickItem* backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    // Whether the backdrop must be drawn for sampling: with the glass look on, and while a
    // plain view that blurs it (the plain sheet) is shown; never under the software renderer,
    // where no lens could sample it (lenses then show their glass colour alone).
    Q_PROPERTY(bool backdropLayered READ backdropLayered NOTIFY backdropLayeredChanged)
    // The part of the backdrop the shown lenses read (glassRegion), in its coordinates; empty
    // while no lens shows, and then nothing is drawn twice.
    Q_PROPERTY(QRectF backdropRegion READ backdropRegion NOTIFY backdropRegionChanged)
    // Whether a plain view that blurs the backdrop widely holds it (its texture then keeps
    // mipmaps for that blur).
    Q_PROPERTY(bool backdropHeld READ backdropHeld NOTIFY backdropLayeredChanged)
    // The shell's loupe tab bar, which the glass GlassSegmented draws with; until the shell
    // sets it, the segmented control keeps its plain look. The component's root takes
    // `tabs` ([{label, badge, index}] left to right, labels translated), `selectedPosition`,
    // `selectedLabelColor`, `labelColor`, `tint` (its one tint layer) and `rightToLeft` (the
    // control's direction, for where badges sit), and emits
    // `positionPicked(position)` once per newly picked tab (never for the selected one). It
    // draws itself 40 high, padding 3, labels only at 13.5, no shadow, NavBadge badges.
    Q_PROPERTY(QQmlComponent* segmentedTabBar READ segmentedTabBar WRITE setSegmentedTabBar NOTIFY segmentedTabBarChanged)
public:
    explicit KivoGlassObject(QObject* parent = nullptr);
    static KivoGlassObject* create(QQmlEngine*, QJSEngine*) { return new KivoGlassObject; }

    bool useLiquidGlass() const { return m_on; }
    QQuickItem* backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem* item);
    bool backdropLayered() const { return !m_software && (m_on || m_backdropUsers > 0); }
    // A plain view that samples the backdrop holds it while it is shown.
    Q_INVOKABLE void holdBackdrop();
    Q_INVOKABLE void releaseBackdrop();
    bool backdropHeld() const { return m_backdropUsers > 0; }
    // Where a view that samples the backdrop lies on it (an empty rectangle: nowhere, as when
    // it is hidden); dropped when the view goes.
    Q_INVOKABLE void placeLens(QObject* lens, const QRectF& rect);
    Q_INVOKABLE void dropLens(QObject* lens);
    QRectF backdropRegion() const { return m_region; }
    QQmlComponent* segmentedTabBar() const { return m_segmentedTabBar; }
    void setSegmentedTabBar(QQmlComponent* component);

signals:
    void useLiquidGlassChanged();
    void backdropChanged();
    void segmentedTabBarChanged();
    void backdropLayeredChanged();
    void backdropRegionChanged();

private:
    void updateRegion();
    QHash<QObject*, QRectF> m_lenses;
    QRectF m_region;
    QPointer<QQmlComponent> m_segmentedTabBar;
    int m_backdropUsers = 0;
    bool m_on = true;
    const bool m_software;
    QPointer<QQuickItem> m_backdrop;
    state::Subscription m_sub;
};

class KivoLensStyleObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KivoLensStyle)
    // Inputs.
    Q_PROPERTY(QColor tint MEMBER m_tint NOTIFY changed)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY changed)
    Q_PROPERTY(bool circle MEMBER m_circle NOTIFY changed)
    Q_PROPERTY(qreal amount MEMBER m_amount NOTIFY changed)
    Q_PROPERTY(qreal blur MEMBER m_blur NOTIFY changed)              // below 0: none asked for
    Q_PROPERTY(bool frosted MEMBER m_frosted NOTIFY changed)
    Q_PROPERTY(bool panel MEMBER m_panel NOTIFY changed)             // frosted as a LiquidPanel decides
    Q_PROPERTY(qreal strength MEMBER m_strength NOTIFY changed)
    Q_PROPERTY(qreal magnification MEMBER m_magnification NOTIFY changed)
    Q_PROPERTY(bool clear MEMBER m_clear NOTIFY changed)
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY changed)
    // Outputs.
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(qreal shapeRadius READ shapeRadius NOTIFY changed)
    Q_PROPERTY(qreal lightThickness READ lightThickness NOTIFY changed)
    Q_PROPERTY(qreal lightSharpness READ lightSharpness NOTIFY changed)
    Q_PROPERTY(qreal lightAngle READ lightAngle NOTIFY changed)
    Q_PROPERTY(qreal lightSpread READ lightSpread NOTIFY changed)
    Q_PROPERTY(qreal lightIntensity READ lightIntensity NOTIFY changed)
    Q_PROPERTY(qreal lightOppositeIntensity READ lightOppositeIntensity NOTIFY changed)
    Q_PROPERTY(qreal refractionIndex READ refractionIndex NOTIFY changed)
    Q_PROPERTY(qreal refractionWidth READ refractionWidth NOTIFY changed)
    Q_PROPERTY(qreal lensMagnification READ lensMagnification NOTIFY changed)
    Q_PROPERTY(qreal appearance READ appearance NOTIFY changed)
    Q_PROPERTY(qreal blurRadius READ blurRadius NOTIFY changed)
    Q_PROPERTY(qreal effectStrength READ effectStrength NOTIFY changed)
public:
    explicit KivoLensStyleObject(QObject* parent = nullptr);
    QColor fill() const { return style().fill; }
    qreal shapeRadius() const { return style().radius; }
    qreal lightThickness() const { return style().lightThickness; }
    qreal lightSharpness() const { return style().lightSharpness; }
    qreal lightAngle() const { return style().lightAngle; }
    qreal lightSpread() const { return style().lightSpread; }
    qreal lightIntensity() const { return style().lightIntensity; }
    qreal lightOppositeIntensity() const { return style().lightOppositeIntensity; }
    qreal refractionIndex() const { return style().refractionIndex; }
    qreal refractionWidth() const { return style().refractionWidth; }
    qreal lensMagnification() const { return style().magnification; }
    qreal appearance() const { return style().appearance; }
    qreal blurRadius() const { return style().blur; }
    qreal effectStrength() const { return style().strength; }
    LensStyle style() const;

signals:
    void changed();

private:
    QColor m_tint = Qt::transparent;
    qreal m_radius = 0;
    bool m_circle = false;
    qreal m_amount = 0;
    qreal m_blur = -1;
    bool m_frosted = false;
    bool m_panel = false;
    qreal m_strength = 1;
    qreal m_magnification = 1;
    bool m_clear = false;
    bool m_dark = false;
};

} // namespace kivo::widgets
