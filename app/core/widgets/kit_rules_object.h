#pragma once
// KitRules: the rules of the kit's list and menu controls for their views: found items and
// their glow, face groups, and where the filter menu opens.
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class KitRulesObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KitRules)
    QML_SINGLETON
public:
    explicit KitRulesObject(QObject* parent = nullptr);
    static KitRulesObject* create(QQmlEngine*, QJSEngine*) { return new KitRulesObject; }

    // After the current frame, jumps `list` (a Flickable) so that its entry `index` comes into
    // view unless it is there already or nearly; heightOf(i) gives each entry's height.
    // Nothing when the list is not there (yet).
    Q_INVOKABLE void scrollTowards(QQuickItem* list, int index, const QJSValue& heightOf);
    // The Flickable that scrolls `item`, or null.
    Q_INVOKABLE QQuickItem* enclosingList(QQuickItem* item) const;
    // The contentY at which `list` shows `item` with three tenths of the free room above it.
    Q_INVOKABLE qreal revealContentY(QQuickItem* list, QQuickItem* item) const;
    Q_INVOKABLE qreal glowStrength(qreal progress) const;

    // {width, height, spots: [{x, y (centre), diameter, face, bites: [{x, y, radius}]}],
    // bubble: {x, y, diameter, more} or null}
    Q_INVOKABLE QVariantMap faceRow(int count, qreal size, qreal step, bool rtl) const;
    Q_INVOKABLE QVariantMap faceCluster(int count, qreal size) const;
    Q_INVOKABLE QString moreText(int count) const;

    // The filter menu, anchored at `anchor` (window coordinates) in a window of `size`.
    Q_INVOKABLE qreal filterMenuX(const QRectF& anchor, qreal windowWidth, bool rtl) const;
    Q_INVOKABLE qreal filterMenuContentMax(const QRectF& anchor, qreal windowHeight) const;
    Q_INVOKABLE QRectF filterMenuGlassArea(const QRectF& anchor, const QSizeF& window, bool rtl) const;
    Q_INVOKABLE qreal filterMenuShutRadius(const QRectF& anchor) const;
    // `count` may be undefined or null: no count.
    Q_INVOKABLE bool filterShowsCount(const QJSValue& count, bool showZero) const;

    // The filter menu, grown out of `anchor` (a rectangle in window coordinates) or, when the
    // FilterButton pressed last sits in a header capsule, out of that capsule. `groups`: lists
    // of options {label, icon, selected, onTap, iconColor, subtitle, count, showZero}; empty
    // groups are left out. `header`: an optional view above them. The promise settles once
    // the menu has gone; the tapped option's onTap runs then.
    Q_INVOKABLE QJSValue showFilterMenu(QQuickItem* context, const QRectF& anchor, const QJSValue& groups,
        QQmlComponent* header = nullptr);
    // The HeaderCapsule around `item`, or null.
    Q_INVOKABLE QQuickItem* headerCapsuleOf(QQuickItem* item) const;
    // The capsule the last pressed FilterButton anchored to; showFilterMenu takes it.
    Q_INVOKABLE void setPendingCapsule(QQuickItem* capsule) { m_pendingCapsule = capsule; }
    // After the current frame, tells `capsule` whether the filter of `button` is applied; with
    // a button, only while that button is still there.
    Q_INVOKABLE void reportFilterActive(QQuickItem* button, QQuickItem* capsule, bool active);

private:
    QPointer<QQuickItem> m_pendingCapsule;
};

} // namespace kivo::widgets
