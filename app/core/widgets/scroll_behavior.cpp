/*
 * Follows the window this item sits in and, prompted by its frames, walks the window's whole item
 * tree to give lists the user can scroll a bar made from the component. A frame leads to onFrame,
 * which either defers a scan to the next turn or sets a timer for it, so no more than one is
 * waiting. The scan hands each candidate to equip, which checks, creates and attaches. The
 * function that reaches a list's attached scroll bars is learned from the first bar created and
 * kept for later lists.
 */
#include "scroll_behavior.h"

#include "outer_lists.h"
#include "widgets_log.h"
#include "core/state/next_turn.h"
#include "core/theme/theme_inputs.h"

#include <QElapsedTimer>
#include <vector>

namespace kivo::widgets {

namespace {

// The template type behind every scroll bar, whose attached object (ScrollBar.vertical and
// ScrollBar.horizontal) a list carries.
const QMetaObject* scrollBarType(const QObject* bar)
{
    // A bar declared in QML has its own class name, so the walk climbs the superclasses until the
    // template's name turns up.
    for (const QMetaObject* m = bar->metaObject(); m; m = m->superClass()) {
        if (qstrcmp(m->className(), "QQuickScrollBar") == 0)
            return m;
    }
    return nullptr;
}

bool insideScrollView(const QQuickItem* flickable)
{
    // A ScrollView provides bars for its own flickable, whose direct parent it is; lists deeper
    // inside are not excluded.
    const QQuickItem* parent = flickable->parentItem();
    return parent && parent->inherits("QQuickScrollView");
}

} // namespace

ScrollBarInstaller::ScrollBarInstaller(QQuickItem* parent)
    : QQuickItem(parent)
    , m_clock(theme::appContainer().read(state::clockProvider))
{
}

ScrollBarInstaller::~ScrollBarInstaller() { QObject::disconnect(m_frames); }

void ScrollBarInstaller::setBar(QQmlComponent* bar)
{
    if (bar == m_bar)
        return;
    // Bars already given stay as they are; the new component is used from the next scan on.
    m_bar = bar;
    emit barChanged();
}

void ScrollBarInstaller::componentComplete()
{
    QQuickItem::componentComplete();
    // The window may have come through itemChange already; follow ignores the repeat.
    follow(window());
}

void ScrollBarInstaller::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        follow(data.window);
}

void ScrollBarInstaller::follow(QQuickWindow* window)
{
    if (window == m_window)
        return;
    // Without this, frames of the window just left would go on asking for scans.
    QObject::disconnect(m_frames);
    m_window = window;
    if (!window)
        return;
    // afterAnimating comes on this thread before every frame, whichever render loop draws it.
    m_frames = connect(window, &QQuickWindow::afterAnimating, this, &ScrollBarInstaller::onFrame);
    // The window may already be at rest, so the first scan does not wait for a frame.
    onFrame();
}

void ScrollBarInstaller::onFrame()
{
    if (m_queued || m_pending)
        return;
    const QDateTime now = m_clock->now();
    // Before the first scan this counts as a full interval, so the scan is queued at once. A frame
    // 50 ms after a scan sets the timer below to 200 - 50 = 150 ms.
    const qint64 since = m_lastScan.isValid() ? m_lastScan.msecsTo(now) : kRescanMs;
    if (since >= kRescanMs) {
        // Not inside the frame: the bars made now are drawn in the next one.
        m_queued = true;
        state::deferToNextTurn(this, [this] {
            m_queued = false;
            scan();
        });
        return;
    }
    m_pending = m_clock->after(std::chrono::milliseconds(kRescanMs - since), [this] {
        // Cleared so that later frames can arrange another scan.
        m_pending.reset();
        scan();
    });
}

void ScrollBarInstaller::scan()
{
    // Stamped before the check, so a missing window or component is not retried on every frame.
    m_lastScan = m_clock->now();
    if (!m_window || !m_bar)
        return;
    QElapsedTimer took;
    took.start();
    int items = 0;
    std::vector<QQuickItem*> pending{m_window->contentItem()};
    while (!pending.empty()) {
        QQuickItem* item = pending.back();
        pending.pop_back();
        ++items;
        if (isFlickable(item) && item->property("interactive").toBool() && !insideScrollView(item))
            equip(item, scrollsAcross(item) ? Qt::Horizontal : Qt::Vertical);
        // Children are walked even below a list that got a bar, so nested lists get theirs too.
        const QList<QQuickItem*>& kids = item->childItems();
        pending.insert(pending.end(), kids.cbegin(), kids.cend());
    }
    qCDebug(widgetsLog) << "scroll bars: looked through" << items << "items in" << took.nsecsElapsed() / 1000 << "us";
}

bool ScrollBarInstaller::equip(QQuickItem* flickable, Qt::Orientation orientation)
{
    const char* side = orientation == Qt::Vertical ? "vertical" : "horizontal";
    if (m_attached) {
        // Passing false only looks and creates no attached object. A bar found here may be from an
        // earlier scan, which is what keeps repeated scans from adding a second.
        const QObject* attached = qmlAttachedPropertiesObject(flickable, m_attached, false);
        if (attached && attached->property(side).value<QObject*>())
            return false;
    }
    QQmlContext* context = m_bar->creationContext() ? m_bar->creationContext() : qmlContext(this);
    QObject* bar = m_bar->beginCreate(context);
    if (!bar)
        return false;
    // Set before completeCreate, so the bar's bindings and completion handlers already see the
    // right orientation.
    bar->setProperty("orientation", int(orientation));
    m_bar->completeCreate();
    // The list owns its bar: they go together.
    bar->setParent(flickable);
    if (!m_attached) {
        const QMetaObject* type = scrollBarType(bar);
        // Stays null when the component's root is no scroll bar; the object is then deleted and
        // the next list tries again.
        m_attached = type ? qmlAttachedPropertiesFunction(nullptr, type) : nullptr;
        if (!m_attached) {
            delete bar;
            return false;
        }
        // The first list may have had its own bar all along.
        const QObject* attached = qmlAttachedPropertiesObject(flickable, m_attached, false);
        if (attached && attached->property(side).value<QObject*>()) {
            delete bar;
            return false;
        }
    }
    QObject* attached = qmlAttachedPropertiesObject(flickable, m_attached, true);
    // A bar the list does not accept would otherwise live on as its child without being used.
    if (!attached || !attached->setProperty(side, QVariant::fromValue(bar))) {
        delete bar;
        return false;
    }
    ++m_equipped;
    emit equippedChanged();
    return true;
}

} // namespace kivo::widgets
