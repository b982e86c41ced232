#include "scroll_reports.h"

#include "core/widgets/section_scroll.h"
#include "home_model.h"

#include <QTimer>

namespace kivo::shell {

namespace {

bool scrollsAcross(const QQuickItem* f)
{
    const QVariant orientation = f->property("orientation");
    if (orientation.isValid())
        return orientation.toInt() == Qt::Horizontal;
    constexpr int horizontalFlick = 0x1;
    return f->property("flickableDirection").toInt() == horizontalFlick;
}

double maximumOf(const QQuickItem* f)
{
    return f->property("contentHeight").toDouble() + f->property("topMargin").toDouble()
        + f->property("bottomMargin").toDouble() - f->height();
}

} // namespace

ScrollReports::ScrollReports(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ScrollReports::componentComplete()
{
    QQuickItem::componentComplete();
    scan();
}

void ScrollReports::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        scheduleScan();
}

void ScrollReports::scheduleScan()
{
    if (m_scanQueued || !isComponentComplete())
        return;
    m_scanQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_scanQueued = false;
        scan();
    });
}

void ScrollReports::scan()
{
    for (const auto& c : m_links)
        disconnect(c);
    m_links.clear();
    m_last.clear();
    const QList<QQuickItem*> top = childItems();
    std::vector<QQuickItem*> pending(top.begin(), top.end());
    while (!pending.empty()) {
        QQuickItem* item = pending.back();
        pending.pop_back();
        if (widgets::isFlickable(item)) {
            if (!scrollsAcross(item)) {
                m_links.push_back(connect(item, SIGNAL(contentYChanged()), this, SLOT(onMoved())));
                m_links.push_back(connect(item, SIGNAL(movementStarted()), this, SLOT(onStarted())));
                m_links.push_back(connect(item, SIGNAL(movementEnded()), this, SLOT(onEnded())));
                m_links.push_back(connect(item, SIGNAL(contentHeightChanged()), this, SLOT(onResized())));
                m_links.push_back(connect(item, SIGNAL(heightChanged()), this, SLOT(onResized())));
                m_last.emplace_back(item, widgets::flickableDistance(item));
            }
            continue;
        }
        m_links.push_back(connect(item, &QQuickItem::childrenChanged, this, &ScrollReports::scheduleScan));
        const auto kids = item->childItems();
        pending.insert(pending.end(), kids.begin(), kids.end());
    }
}

void ScrollReports::report(QQuickItem* list, int kind, double delta)
{
    const double position = widgets::flickableDistance(list);
    const double maximum = maximumOf(list);
    // Past either end the list is overscrolling (a bounce or a pull).
    if (kind == HomeModel::ScrollUpdate && (position < 0 || position > std::max(0.0, maximum)))
        kind = HomeModel::Overscroll;
    Q_EMIT reported(kind, list, position, maximum, delta);
}

void ScrollReports::onMoved()
{
    auto* list = qobject_cast<QQuickItem*>(sender());
    if (!list)
        return;
    double delta = 0;
    for (auto& [item, last] : m_last) {
        if (item == list) {
            const double now = widgets::flickableDistance(list);
            delta = now - last;
            last = now;
        }
    }
    report(list, HomeModel::ScrollUpdate, delta);
}

void ScrollReports::onStarted()
{
    if (auto* list = qobject_cast<QQuickItem*>(sender()))
        report(list, HomeModel::ScrollStart, 0);
}

void ScrollReports::onEnded()
{
    if (auto* list = qobject_cast<QQuickItem*>(sender()))
        report(list, HomeModel::ScrollEnd, 0);
}

void ScrollReports::onResized()
{
    if (auto* list = qobject_cast<QQuickItem*>(sender()))
        report(list, HomeModel::Metrics, 0);
}

} // namespace kivo::shell
