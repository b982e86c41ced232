#pragma once
// LoupeTabBarState: the loupe tab bar's input surface and the owner of its motion. It takes
// the pointer over the whole bar (also between the tabs), turns presses, horizontal drags,
// taps and releases into the gesture reports of LoupeMotion, runs the springs on the window's
// animation frames, and tells the views drawn from them to move through listenables and a few
// properties; no view is built again while the loupe moves.
#include "listenable_transform.h"
#include "loupe_motion.h"
#include "tab_selection_object.h"

#include <QAbstractAnimation>
#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::liquid_tabs {

class LoupeTabBarState;

// Runs the motion on the animation frames, only while something moves.
class MotionTicker : public QAbstractAnimation {
public:
    explicit MotionTicker(LoupeTabBarState* owner);
    int duration() const override { return -1; }
    void kick();

protected:
    void updateCurrentTime(int ms) override;

private:
    LoupeTabBarState* m_owner;
    double m_base = 0;
};

class LoupeTabBarState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tabCount READ tabCount WRITE setTabCount NOTIFY configured)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY configured)
    Q_PROPERTY(bool hasSelection READ hasSelection WRITE setHasSelection NOTIFY configured)
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY configured)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY configured)
    Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding NOTIFY configured)
    Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding NOTIFY configured)
    // The colour of the tabs outside the loupe; shownColor springs to it.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor shownColor READ shownColor NOTIFY shownColorChanged)
    Q_PROPERTY(int selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool loupeVisible READ loupeVisible NOTIFY loupeVisibleChanged)
    Q_PROPERTY(qreal pressAmount READ pressAmount NOTIFY pressAmountChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)
    // A finger (the mouse) is down on the bar.
    Q_PROPERTY(bool touching READ touching NOTIFY touchingChanged)
    Q_PROPERTY(kivo::liquid_tabs::TabSelection* selection READ selection CONSTANT)
    // The bar's stretch past its ends: fires when the stretch or the press moves.
    Q_PROPERTY(kivo::liquid_tabs::Listenable* stretchChanges READ stretchChanges CONSTANT)
    Q_PROPERTY(kivo::liquid_tabs::TransformFunction* stretch READ stretch CONSTANT)
    // Fires when the jelly moves (the loupe's squash).
    Q_PROPERTY(kivo::liquid_tabs::Listenable* jellyChanges READ jellyChanges CONSTANT)
public:
    explicit LoupeTabBarState(QQuickItem* parent = nullptr);
    ~LoupeTabBarState() override;

    int tabCount() const { return m_tabCount; }
    void setTabCount(int n);
    int index() const { return m_index; }
    void setIndex(int i);
    bool hasSelection() const { return m_hasSelection; }
    void setHasSelection(bool on);
    qreal leftPadding() const { return m_padding.left; }
    void setLeftPadding(qreal v) { setPadding(m_padding.left, v); }
    qreal topPadding() const { return m_padding.top; }
    void setTopPadding(qreal v) { setPadding(m_padding.top, v); }
    qreal rightPadding() const { return m_padding.right; }
    void setRightPadding(qreal v) { setPadding(m_padding.right, v); }
    qreal bottomPadding() const { return m_padding.bottom; }
    void setBottomPadding(qreal v) { setPadding(m_padding.bottom, v); }
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    QColor shownColor() const { return m_shown.colour; }
    int selected() const { return m_shown.selected; }
    bool loupeVisible() const { return m_shown.visible; }
    qreal pressAmount() const { return m_shown.press; }
    bool moving() const { return m_ticker.state() == QAbstractAnimation::Running; }
    bool touching() const { return m_motion.touching(); }
    TabSelection* selection() const { return m_selection; }
    Listenable* stretchChanges() const { return m_stretchChanges; }
    TransformFunction* stretch() const { return m_stretch; }
    Listenable* jellyChanges() const { return m_jellyChanges; }
    const LoupeMotion& motion() const { return m_motion; }

    // The gesture reports the pointer gives, at x from the bar's left edge. Also how a still
    // picture of a lifted loupe is posed.
    Q_INVOKABLE void touchDown(qreal x);
    Q_INVOKABLE void dragUpdate(qreal x);
    Q_INVOKABLE void tap(qreal x);
    Q_INVOKABLE void dragEnd(qreal velocityPixels);
    Q_INVOKABLE void dragCancel();
    // A tab activated by assistive technology.
    Q_INVOKABLE void semanticTap(int tab);

    // Runs the motion for `seconds` in frames of 1/60 s at once, as if they had been shown:
    // how a still picture or a benchmark poses the bar mid-motion.
    Q_INVOKABLE void fastForward(qreal seconds);

    // One animation frame at `now` seconds of the motion's clock (MotionTicker).
    void advance(double now);

signals:
    void configured();
    void colorChanged();
    void shownColorChanged();
    void selectedChanged();
    void loupeVisibleChanged();
    void pressAmountChanged();
    void movingChanged();
    void touchingChanged();
    // The user picked a tab.
    void picked(int tab);
    void haptic();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    struct Shown {
        SelectionValues values;
        QPointF stretch;
        QColor colour;
        int selected = 0;
        bool visible = false;
        double press = 0;
    };
    void setPadding(double& field, qreal v);
    void reconfigure();
    void publish();
    void kick();
    void tellMoving();

    LoupeMotion m_motion;
    MotionTicker m_ticker;
    TabSelection* m_selection;
    Listenable* m_stretchChanges;
    Listenable* m_jellyChanges;
    TransformFunction* m_stretch;
    int m_tabCount = 1;
    int m_index = 0;
    bool m_hasSelection = true;
    Insets m_padding;
    QColor m_color = Qt::gray;
    Shown m_shown;
    bool m_complete = false;
    bool m_wasMoving = false;
    bool m_wasTouching = false;

    // The pointer.
    VelocityTracker m_velocity;
    QPointF m_pressPoint;
    bool m_pointerDown = false;
    bool m_dragStarted = false;
    bool m_strayed = false;   // moved too far for a tap without starting a horizontal drag
};

} // namespace kivo::liquid_tabs
