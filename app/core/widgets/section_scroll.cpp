/*
 * Turns the movement of the lists below an item into one scrolled flag, and animates a list back
 * to its start. A contentY change reaches onListMoved, which remembers that list for toTop and
 * puts its distance through the threshold rule. The attached object watches for the section around
 * its item and relays that section's flag and toTop to headers.
 */
#include "section_scroll.h"

#include "section_scroll_rules.h"

#include <QPropertyAnimation>

namespace kivo::widgets {

void scrollFlickableToTop(QQuickItem* f)
{
    if (!isFlickable(f))
        return;
    const QString name = QStringLiteral("kivoScrollToTop");
    // An earlier run must end first, or it would go on writing contentY against the new one.
    if (auto* running = f->findChild<QPropertyAnimation*>(name, Qt::FindDirectChildrenOnly))
        running->stop();
    // The start is not always 0: with originY 0 and a top margin of 20 it is -20.
    const double start = f->property("originY").toDouble() - f->property("topMargin").toDouble();
    // A list 500 high and 2000 down jumps to 600 past its start and animates only from there.
    const double from = start + scrollToTopStart(flickableDistance(f), f->height());
    f->setProperty("contentY", from);
    auto* a = new QPropertyAnimation(f, "contentY", f);
    a->setObjectName(name);
    a->setDuration(kScrollToTopMs);
    a->setEasingCurve(QEasingCurve::OutCubic);
    a->setStartValue(from);
    a->setEndValue(start);
    // The user's own drag takes over.
    QObject::connect(f, SIGNAL(draggingChanged()), a, SLOT(stop()));
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

SectionScroll::SectionScroll(QQuickItem* parent)
    : QQuickItem(parent)
    , m_lists(new OuterLists(this, [this](QQuickItem* list) {
        // Connected by name because the list is known only as a QQuickItem; onListMoved relies on
        // sender() to tell which list moved.
        return std::vector { connect(list, SIGNAL(contentYChanged()), this, SLOT(onListMoved())) };
    }))
{
}

void SectionScroll::setSection(const QVariant& section)
{
    if (section == m_section)
        return;
    m_section = section;
    // Cleared before sectionChanged goes out, so its handlers see the new state. The last moved
    // list is kept as the target of toTop.
    setScrolled(false);
    emit sectionChanged();
}

void SectionScroll::setScrolled(bool on)
{
    if (on == m_scrolled)
        return;
    m_scrolled = on;
    emit scrolledChanged();
}

void SectionScroll::toTop()
{
    if (m_last)
        scrollFlickableToTop(m_last);
}

void SectionScroll::componentComplete()
{
    QQuickItem::componentComplete();
    m_lists->start();
}

void SectionScroll::onListMoved()
{
    auto* list = qobject_cast<QQuickItem*>(sender());
    if (!list)
        return;
    m_last = list;
    setScrolled(sectionScrolled(m_scrolled, flickableDistance(list)));
}

SectionScrollAttached* SectionScroll::qmlAttachedProperties(QObject* object) { return new SectionScrollAttached(object); }

SectionScrollAttached::SectionScrollAttached(QObject* object)
    : QObject(object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    // Attached to something that is not an item, the watch stays null: scope() is null and toTop()
    // does nothing.
    if (!item)
        return;
    m_watch = new AncestorWatch(item, [](QQuickItem* i) { return qobject_cast<SectionScroll*>(i) != nullptr; }, false, this);
    auto follow = [this] {
        // The link to the previous section goes first, or an item moved elsewhere would still
        // relay its changes.
        disconnect(m_link);
        if (SectionScroll* s = scope())
            m_link = connect(s, &SectionScroll::scrolledChanged, this, &SectionScrollAttached::scrolledChanged);
        emit scopeChanged();
        emit scrolledChanged();
    };
    connect(m_watch, &AncestorWatch::foundChanged, this, follow);
    follow();
}

SectionScroll* SectionScrollAttached::scope() const
{
    return m_watch ? qobject_cast<SectionScroll*>(m_watch->found()) : nullptr;
}

void SectionScrollAttached::toTop()
{
    if (SectionScroll* s = scope())
        s->toTop();
}

} // namespace kivo::widgets
