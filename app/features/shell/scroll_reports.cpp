/*
 * Turns the signals of the followed lists into one reported() signal. OuterLists picks the lists
 * and calls follow() for each, which stores a starting position and connects the slots. The slots
 * find their list through sender(), so they work only when run by a signal.
 */
#include "scroll_reports.h"

#include "home_model.h"

namespace kivo::shell {

namespace {

double maximumOf(const QQuickItem* f)
{
    // The furthest scroll distance: content 1000, margins 20 and 30 and height 600 give 450. It is
    // negative when the content is shorter than the list.
    return f->property("contentHeight").toDouble() + f->property("topMargin").toDouble()
        + f->property("bottomMargin").toDouble() - f->height();
}

} // namespace

ScrollReports::ScrollReports(QQuickItem* parent)
    : QQuickItem(parent)
    , m_lists(new widgets::OuterLists(this, [this](QQuickItem* list) { return follow(list); }))
{
}

void ScrollReports::componentComplete()
{
    // The base class completes first, and the search for lists starts only once QML has set up
    // this item.
    QQuickItem::componentComplete();
    m_lists->start();
}

std::vector<QMetaObject::Connection> ScrollReports::follow(QQuickItem* list)
{
    // Found again: its last position is where it is now.
    std::erase_if(m_last, [list](const auto& e) { return !e.first || e.first == list; });
    m_last.emplace_back(list, widgets::flickableDistance(list));
    // The connections are made by signal name because Qt keeps the Flickable class in its private
    // headers.
    return {
        connect(list, SIGNAL(contentYChanged()), this, SLOT(onMoved())),
        connect(list, SIGNAL(movementStarted()), this, SLOT(onStarted())),
        connect(list, SIGNAL(movementEnded()), this, SLOT(onEnded())),
        connect(list, SIGNAL(contentHeightChanged()), this, SLOT(onResized())),
        connect(list, SIGNAL(heightChanged()), this, SLOT(onResized())),
    };
}

void ScrollReports::report(QQuickItem* list, int kind, double delta)
{
    const double position = widgets::flickableDistance(list);
    // A short list may have a maximum of -200; the check below raises it to 0, so resting at 0 is
    // no overscroll, but the signal carries -200.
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
    // The stored position moves on with each update: from 120 to 150 the delta is 30, and the next
    // one counts from 150.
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
