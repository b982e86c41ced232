/*
 * Turns QML items and values into the plain numbers that the found, faces and filtermenu rules
 * work on, and hands the results back as numbers, maps or items. Scrolling, reports to a capsule
 * and the reset after a menu wait for the next turn and hold their objects in QPointers, since
 * those may be gone by then. The filter menu needs its steps in order: setPendingCapsule stores
 * the capsule, showFilterMenu takes it, builds the view and gives it a request whose promise goes
 * to the caller, and the view's destruction resets the capsule and headerMenuOpen.
 */
#include "kit_rules_object.h"

#include "face_packing.h"
#include "filter_menu_request.h"
#include "filter_menu_rules.h"
#include "found_flash.h"
#include "header_capsule.h"
#include "kit_object.h"
#include "widgets_log.h"
#include "core/state/next_turn.h"

#include <QPointer>
#include <QQmlContext>
#include <QQuickWindow>

namespace kivo::widgets {

namespace {

// Matched by class name, so a ListView or GridView, which derive from Flickable, counts too; null
// does not.
bool isList(const QQuickItem* item) { return item && item->inherits("QQuickFlickable"); }

// A Flickable's scroll offsets counted from the top of its content (0 where the first entry
// starts), with the margins around the content reachable beyond both ends.
found::Viewport viewportOf(const QQuickItem* list)
{
    // A list view can move originY as entries come and go above, so it is taken out: contentY -150
    // with originY -200 is offset 50.
    const double origin = list->property("originY").toDouble();
    found::Viewport v;
    v.offset = list->property("contentY").toDouble() - origin;
    v.height = list->height();
    v.min = -list->property("topMargin").toDouble();
    // Content 1000 high in a list 400 high with a bottom margin of 20 gives 620; content shorter
    // than the list can put this below min.
    v.max = list->property("contentHeight").toDouble() - v.height + list->property("bottomMargin").toDouble();
    return v;
}

QVariantMap groupMap(const faces::Group& g)
{
    QVariantList spots;
    QVariant bubble;
    for (const faces::Spot& s : g.spots) {
        // A negative face marks the bubble: it goes under its own key, without bites, and not
        // among the spots.
        if (s.face < 0) {
            bubble = QVariantMap{ { "x", s.centre.x() }, { "y", s.centre.y() }, { "diameter", s.diameter }, { "more", s.more } };
            continue;
        }
        QVariantList bites;
        for (const faces::Bite& b : s.bites)
            bites.append(QVariantMap{ { "x", b.centre.x() }, { "y", b.centre.y() }, { "radius", b.radius } });
        spots.append(QVariantMap{ { "x", s.centre.x() }, { "y", s.centre.y() }, { "diameter", s.diameter },
            { "face", s.face }, { "more", s.more }, { "bites", bites } });
    }
    return { { "width", g.size.width() }, { "height", g.size.height() }, { "spots", spots }, { "bubble", bubble } };
}

} // namespace

KitRulesObject::KitRulesObject(QObject* parent)
    : QObject(parent)
{
}

void KitRulesObject::scrollTowards(QQuickItem* list, int index, const QJSValue& heightOf)
{
    QPointer<QQuickItem> target = isList(list) ? list : nullptr;
    // The list may still be building this frame's rows; measure it once the frame is done.
    state::deferToNextTurn(this, [target, index, heightOf] {
        if (!target || !target->window())
            return;
        // Without a callable heightOf each entry measures 0.
        QJSValue measure = heightOf;
        const auto height = [&measure](int i) { return measure.isCallable() ? measure.call({ i }).toNumber() : 0.0; };
        // The rule answers in offsets from the content's top, so originY goes back on: 350 with
        // originY -200 sets contentY to 150. No answer leaves the list where it is.
        if (const auto to = found::scrollTowards(viewportOf(target), index, height))
            target->setProperty("contentY", target->property("originY").toDouble() + *to);
    });
}

QQuickItem* KitRulesObject::enclosingList(QQuickItem* item) const
{
    // Starts at the parent, so a list asked about itself gives the next list around it.
    for (QQuickItem* i = item ? item->parentItem() : nullptr; i; i = i->parentItem()) {
        if (isList(i))
            return i;
    }
    return nullptr;
}

qreal KitRulesObject::revealContentY(QQuickItem* list, QQuickItem* item) const
{
    if (!isList(list) || !item)
        return 0;
    auto* content = list->property("contentItem").value<QQuickItem*>();
    const double origin = list->property("originY").toDouble();
    // Mapping to the content item gives the same place however far the list is scrolled: y 100
    // with originY -200 is 300 from the top.
    const double top = (content ? item->mapToItem(content, QPointF(0, 0)).y() : 0) - origin;
    return origin + found::revealOffset(viewportOf(list), top, item->height());
}

qreal KitRulesObject::glowStrength(qreal progress) const { return found::glowStrength(progress); }

QVariantMap KitRulesObject::faceRow(int count, qreal size, qreal step, bool rtl) const
{
    return groupMap(faces::faceRow(count, size, step, rtl));
}

QVariantMap KitRulesObject::faceCluster(int count, qreal size) const { return groupMap(faces::faceCluster(count, size)); }

QString KitRulesObject::moreText(int count) const { return faces::moreText(count); }

qreal KitRulesObject::filterMenuX(const QRectF& anchor, qreal windowWidth, bool rtl) const
{
    return filtermenu::menuX(anchor, windowWidth, rtl);
}

qreal KitRulesObject::filterMenuContentMax(const QRectF& anchor, qreal windowHeight) const
{
    return filtermenu::contentMaxHeight(anchor, windowHeight);
}

QRectF KitRulesObject::filterMenuGlassArea(const QRectF& anchor, const QSizeF& window, bool rtl) const
{
    return filtermenu::glassArea(anchor, window, rtl);
}

qreal KitRulesObject::filterMenuShutRadius(const QRectF& anchor) const { return filtermenu::shutRadius(anchor); }

bool KitRulesObject::filterShowsCount(const QJSValue& count, bool showZero) const
{
    // Undefined and null are not numbers, so they show no count even with showZero; a real 0 is
    // left to the rule.
    if (!count.isNumber())
        return false;
    return filtermenu::showsCount(int(count.toNumber()), showZero);
}

QQuickItem* KitRulesObject::headerCapsuleOf(QQuickItem* item) const
{
    for (QQuickItem* i = item ? item->parentItem() : nullptr; i; i = i->parentItem()) {
        if (qobject_cast<HeaderCapsule*>(i))
            return i;
    }
    return nullptr;
}

void KitRulesObject::reportFilterActive(QQuickItem* button, QQuickItem* capsule, bool active)
{
    QPointer<QQuickItem> from = button;
    QPointer<HeaderCapsule> to = qobject_cast<HeaderCapsule*>(capsule);
    // Noted now, because later a null pointer could mean either that no button was given or that
    // it has been destroyed.
    const bool needsButton = button != nullptr;
    // Never while the header is being built: its listeners hear of it after the frame.
    state::deferToNextTurn(this, [from, to, needsButton, active] {
        if (to && (!needsButton || from))
            to->setActive(active);
    });
}

QJSValue KitRulesObject::showFilterMenu(QQuickItem* context, const QRectF& anchor, const QJSValue& groups,
    QQmlComponent* header)
{
    // The press links to this menu only: a later menu opened without a press has no capsule.
    QPointer<QQuickItem> capsule = m_pendingCapsule;
    // Cleared before the early return below, so that a menu that fails to open uses up its press
    // too.
    m_pendingCapsule = nullptr;

    QQmlEngine* engine = qmlEngine(context);
    QQuickWindow* window = context ? context->window() : nullptr;
    // The caller then gets undefined, not a promise.
    if (!engine || !window)
        return QJSValue();
    QJSValue kept = engine->newArray();
    quint32 n = 0;
    const int count = groups.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i) {
        const QJSValue group = groups.property(quint32(i));
        // The index moves on only for a kept group, so the new array has no holes: lengths 3, 0
        // and 2 become entries 0 and 1.
        if (group.property(QStringLiteral("length")).toInt() > 0)
            kept.setProperty(n++, group);
    }

    auto* request = new FilterMenuRequest(engine);
    // Taken before the view is built, so that the failure path can return the same promise.
    const QJSValue promise = request->promise();
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kivo/Widgets/FilterMenu.qml")));
    // Created in two steps so that the initial properties are in place before the view's bindings
    // and completion handlers first run.
    QObject* view = component.beginCreate(engine->rootContext());
    if (!view) {
        qCWarning(widgetsLog).noquote() << component.errorString();
        request->gone();
        request->deleteLater();
        return promise;
    }
    // The menu goes with the window at the latest, and the request goes with the menu.
    view->setParent(window->contentItem());
    request->setParent(view);
    component.setInitialProperties(view, { { QStringLiteral("parent"), QVariant::fromValue(window->contentItem()) },
        { QStringLiteral("request"), QVariant::fromValue(request) },
        { QStringLiteral("groups"), QVariant::fromValue(kept) },
        { QStringLiteral("anchor"), anchor },
        { QStringLiteral("header"), QVariant::fromValue(header) },
        { QStringLiteral("capsule"), QVariant::fromValue(capsule.data()) } });
    component.completeCreate();
    // Taken down once it has closed; a capsule it hid shows again after that frame.
    connect(view, SIGNAL(closed()), view, SLOT(deleteLater()));
    QPointer<KivoKitObject> kit = engine->singletonInstance<KivoKitObject*>(qmlTypeId("Kivo.Widgets", 1, 0, "KivoKit"));
    // Tied to destruction and not to closed(), so the reset also runs when the window takes the
    // menu down without closing it.
    connect(view, &QObject::destroyed, this, [capsule, kit] {
        state::deferToNextTurn(nullptr, [capsule, kit] {
            if (auto* c = qobject_cast<HeaderCapsule*>(capsule.data()))
                c->setOpen(false);
            if (kit)
                kit->setHeaderMenuOpen(false);
        });
    });
    // Opened last, by name since the view is held as a plain QObject, so that the connections
    // above are in place before it can close.
    QMetaObject::invokeMethod(view, "open");
    return promise;
}

} // namespace kivo::widgets
