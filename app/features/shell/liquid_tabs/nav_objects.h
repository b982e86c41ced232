/*
 * Gives QML a bindable face on the plain geometry functions, with no layout arithmetic of its own.
 * The item, action and accessory types only hold data and report changes. MorphingBarGeometry
 * keeps one set of inputs and one computed result: a setter stores its input, recomputes the whole
 * result and then emits the signal that all its properties share. NavRules keeps no state and
 * forwards each call.
 */
#pragma once
// The QML types of the navigation bar and the tab bar: the tabs, the action and the accessory
// (the bars also take plain objects with the same fields), the morphing bar's geometry, and
// NavRules with the bar's placement and the tabs' badge and announcement texts.
#include "nav_bar_geometry.h"

#include <QJSValue>
#include <QObject>
#include <QPointF>
#include <QQmlComponent>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivo::liquid_tabs {

// One tab of the loupe tab bar. `icon` and `activeIcon` are an icon name of the kit or a URL.
class BottomBarTab : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString icon MEMBER m_icon NOTIFY changed)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)
    Q_PROPERTY(QString activeIcon MEMBER m_activeIcon NOTIFY changed)
    Q_PROPERTY(int badge MEMBER m_badge NOTIFY changed)
public:
    using QObject::QObject;
signals:
    // Shared by all the properties, so a new badge also makes bindings on the icon and the labels
    // evaluate again.
    void changed();

private:
    // The MEMBER properties let moc write these fields and emit changed() when the value differs.
    // C++ code in the class that assigns them directly has to emit the signal itself.
    QString m_icon, m_label, m_activeIcon;
    int m_badge = 0;
};

// One section of the navigation bar.
class GlassNavItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString icon MEMBER m_icon NOTIFY changed)
    Q_PROPERTY(QString activeIcon MEMBER m_activeIcon NOTIFY changed)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)
    Q_PROPERTY(int badge MEMBER m_badge NOTIFY changed)
public:
    using QObject::QObject;
signals:
    void changed();

private:
    QString m_icon, m_activeIcon, m_label;
    int m_badge = 0;
};

// The round button at the bar's end; `tap` is a function (QML keeps "on…" names for handlers).
class GlassNavAction : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString icon MEMBER m_icon NOTIFY changed)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)
    Q_PROPERTY(QJSValue tap READ tap WRITE setTap NOTIFY changed)
public:
    using QObject::QObject;
    QJSValue tap() const { return m_tap; }
    // Emits on every assignment, even of the same function, because QJSValue has no operator== to
    // compare with.
    void setTap(const QJSValue& f)
    {
        m_tap = f;
        emit changed();
    }
signals:
    void changed();

private:
    QString m_icon, m_label;
    // Starts as undefined, which is not callable, so an action without a function is a valid
    // state.
    QJSValue m_tap;
};

// The capsule above the bar: `child` is built inside it at the capsule's full size; `tap` is
// optional.
class GlassNavAccessory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent* child MEMBER m_child NOTIFY changed)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)
    Q_PROPERTY(QJSValue tap READ tap WRITE setTap NOTIFY changed)
public:
    using QObject::QObject;
    QJSValue tap() const { return m_tap; }
    void setTap(const QJSValue& f)
    {
        m_tap = f;
        emit changed();
    }
signals:
    void changed();

private:
    // Not owned: this class neither deletes the component nor becomes its parent. Null means that
    // no content was given.
    QQmlComponent* m_child = nullptr;
    QString m_label;
    QJSValue m_tap;
};

// Lets QML call the free functions. Where a method has the same name as the function it forwards
// to, the liquid_tabs:: prefix is needed, since the member name would otherwise hide the function
// and the method would call itself.
class NavRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE qreal bottomGap(qreal inset) const { return liquid_tabs::bottomGap(inset); }
    // The arguments swap places on the way to navClearance(). Keep an eye on the order, as bool
    // and qreal convert to each other silently. For an accessory and an inset of 34 the result is
    // 56 + 56 + 10 + 22 = 144.
    Q_INVOKABLE qreal clearance(bool withAccessory, qreal inset = 0) const { return navClearance(inset, withAccessory); }
    Q_INVOKABLE QString badgeText(int count) const { return liquid_tabs::badgeText(count); }
    Q_INVOKABLE QString accessibleName(const QString& label, int badge) const { return tabAccessibleName(label, badge); }
    Q_INVOKABLE qreal easeInOutCubic(qreal t) const { return liquid_tabs::easeInOutCubic(t); }
};

// The morphing bar's geometry for its width and its two animations.
class MorphingBarGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(bool action READ action WRITE setAction NOTIFY changed)
    Q_PROPERTY(bool keptAccessory READ keptAccessory WRITE setKeptAccessory NOTIFY changed)
    Q_PROPERTY(qreal fold READ fold WRITE setFold NOTIFY changed)
    Q_PROPERTY(qreal show READ show WRITE setShow NOTIFY changed)
    Q_PROPERTY(bool showing READ showing WRITE setShowing NOTIFY changed)
    Q_PROPERTY(bool liquidGlass READ liquidGlass WRITE setLiquidGlass NOTIFY changed)

    Q_PROPERTY(qreal foldValue READ foldValue NOTIFY changed)
    Q_PROPERTY(qreal height READ height NOTIFY changed)
    Q_PROPERTY(QRectF tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QRectF actionRect READ actionRect NOTIFY changed)
    Q_PROPERTY(qreal unfoldedTabsWidth READ unfoldedTabsWidth NOTIFY changed)
    Q_PROPERTY(bool loupe READ loupe NOTIFY changed)
    Q_PROPERTY(qreal frostedOpacity READ frostedOpacity NOTIFY changed)
    Q_PROPERTY(bool frostedTaps READ frostedTaps NOTIFY changed)
    Q_PROPERTY(qreal iconOpacity READ iconOpacity NOTIFY changed)
    Q_PROPERTY(bool unfoldTap READ unfoldTap NOTIFY changed)
    Q_PROPERTY(bool accessory READ accessory NOTIFY changed)
    Q_PROPERTY(QRectF accessoryRect READ accessoryRect NOTIFY changed)
    Q_PROPERTY(qreal accessoryFullWidth READ accessoryFullWidth NOTIFY changed)
    Q_PROPERTY(qreal accessoryScale READ accessoryScale NOTIFY changed)
    Q_PROPERTY(QPointF accessoryScaleOrigin READ accessoryScaleOrigin NOTIFY changed)
    Q_PROPERTY(bool accessoryTaps READ accessoryTaps NOTIFY changed)
public:
    explicit MorphingBarGeometry(QObject* parent = nullptr);
    qreal width() const { return m_in.width; }
    // set() deduces one type from both arguments, so this relies on qreal being double, like the
    // fields of MorphInput.
    void setWidth(qreal v) { set(m_in.width, v); }
    bool action() const { return m_in.action; }
    void setAction(bool v) { set(m_in.action, v); }
    bool keptAccessory() const { return m_in.keptAccessory; }
    void setKeptAccessory(bool v) { set(m_in.keptAccessory, v); }
    qreal fold() const { return m_in.fold; }
    void setFold(qreal v) { set(m_in.fold, v); }
    qreal show() const { return m_in.show; }
    void setShow(qreal v) { set(m_in.show, v); }
    bool showing() const { return m_in.showing; }
    void setShowing(bool v) { set(m_in.showing, v); }
    bool liquidGlass() const { return m_liquid; }
    void setLiquidGlass(bool v) { set(m_liquid, v); }
    // The eased value, unlike fold(), which returns the raw input: a fold of 0.25 reads as 0.0625
    // here.
    qreal foldValue() const { return m_out.fold; }
    qreal height() const { return m_out.height; }
    QRectF tabs() const { return m_out.tabs; }
    // Named apart from action(), which is the input flag. The rectangle is empty while that flag
    // is false.
    QRectF actionRect() const { return m_out.action; }
    qreal unfoldedTabsWidth() const { return m_out.unfoldedTabsWidth; }
    bool loupe() const { return m_out.loupe; }
    qreal frostedOpacity() const { return m_out.frostedOpacity; }
    bool frostedTaps() const { return m_out.frostedTaps; }
    qreal iconOpacity() const { return m_out.iconOpacity; }
    bool unfoldTap() const { return m_out.unfoldTap; }
    bool accessory() const { return m_out.accessory; }
    QRectF accessoryRect() const { return m_out.accessoryRect; }
    qreal accessoryFullWidth() const { return m_out.accessoryFullWidth; }
    qreal accessoryScale() const { return m_out.accessoryScale; }
    QPointF accessoryScaleOrigin() const { return m_out.accessoryScaleOrigin; }
    bool accessoryTaps() const { return m_out.accessoryTaps; }

signals:
    // One signal covers inputs and results because a single input can move many results: the width
    // alone shifts the tabs, the action and the accessory. Each effective write emits it, so
    // setting width and then fold gives two recomputations, and bindings see the state in between.
    void changed();

private:
    template <class T>
    void set(T& field, T v)
    {
        // An equal value stops here, which saves the recomputation and keeps two-way bindings from
        // notifying each other endlessly.
        if (field == v)
            return;
        field = v;
        // Has to come before the signal: bindings read the getters while changed() is being
        // emitted and would otherwise get the previous geometry.
        m_out = morphGeometry(m_in, m_liquid);
        emit changed();
    }
    MorphInput m_in;
    // Kept outside MorphInput because morphGeometry() takes it separately. It decides only whether
    // loupe can be true; the opacity and taps of the frosted row come out the same either way.
    bool m_liquid = true;
    // Derived from m_in and m_liquid, and replaced as a whole. Code that changes either of them
    // without set() leaves this stale.
    MorphGeometry m_out;
};

} // namespace kivo::liquid_tabs
