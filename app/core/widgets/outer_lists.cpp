/*
 * Searches the tree below a root for vertical Flickables and holds the owner's connections to
 * them. scan() drops the former lists and links, walks down until it meets a Flickable, and
 * watches the children of each item it passes; a change there goes through schedule() to a new
 * scan() in the next turn.
 */
#include "outer_lists.h"

#include "core/state/next_turn.h"


namespace kivo::widgets {

// inherits() goes by class name through the meta-object, so derived types match as well; null
// gives false.
bool isFlickable(const QQuickItem* item) { return item && item->inherits("QQuickFlickable"); }

bool scrollsAcross(const QQuickItem* f)
{
    const QVariant orientation = f->property("orientation");
    // A plain Flickable has no orientation property, so it is judged by its flick direction below.
    if (orientation.isValid())
        return orientation.toInt() == Qt::Horizontal;
    constexpr int horizontalFlick = 0x1;
    return f->property("flickableDirection").toInt() == horizontalFlick;
}

double flickableDistance(const QQuickItem* f)
{
    // With originY -50 and topMargin 10 the start is -60, so a contentY of 40 is a distance of
    // 100.
    const double start = f->property("originY").toDouble() - f->property("topMargin").toDouble();
    return f->property("contentY").toDouble() - start;
}

OuterLists::OuterLists(QQuickItem* root, Follow follow)
    : QObject(root)
    , m_root(root)
    , m_follow(std::move(follow))
{
    // Kept out of m_links, so drop() leaves the root's own connection in place.
    connect(root, &QQuickItem::childrenChanged, this, &OuterLists::schedule);
}

OuterLists::~OuterLists() { drop(); }

void OuterLists::start()
{
    m_started = true;
    scan();
}

std::vector<QQuickItem*> OuterLists::lists() const
{
    std::vector<QQuickItem*> out;
    for (const auto& l : m_lists) {
        // A list destroyed since the last search has become null here.
        if (l)
            out.push_back(l);
    }
    return out;
}

void OuterLists::schedule()
{
    // Items come and go in bursts (a Loader, a Repeater): one search after the burst.
    if (m_queued || !m_started)
        return;
    m_queued = true;
    state::deferToNextTurn(this, [this] {
        // Cleared before the search, so a change during it can queue another.
        m_queued = false;
        scan();
    });
}

void OuterLists::drop()
{
    for (const auto& c : m_links)
        disconnect(c);
    m_links.clear();
    m_lists.clear();
}

void OuterLists::scan()
{
    drop();
    const QList<QQuickItem*> top = m_root->childItems();
    // Pushed in reverse, because the search takes from the back: the first child is then visited
    // first.
    std::vector<QQuickItem*> pending(top.rbegin(), top.rend());
    while (!pending.empty()) {
        QQuickItem* item = pending.back();
        pending.pop_back();
        if (isFlickable(item)) {
            if (!scrollsAcross(item)) {
                m_lists.emplace_back(item);
                for (auto& c : m_follow(item))
                    m_links.push_back(std::move(c));
            }
            // Nothing below a Flickable is searched, even when it scrolls across and is not
            // followed itself.
            continue;
        }
        m_links.push_back(connect(item, &QQuickItem::childrenChanged, this, &OuterLists::schedule));
        const auto kids = item->childItems();
        pending.insert(pending.end(), kids.rbegin(), kids.rend());
    }
}

} // namespace kivo::widgets
