#pragma once
// OuterLists: finds the outermost vertical lists (Flickables) below an item and finds them
// again whenever the tree under it changes, for the views that follow a section's own list
// (SectionScroll, the shell's scroll reports). A list nested in another (a row of chips in a
// list's header) and a list laid out across (a row of tabs) are never followed.
//
//   m_lists = new OuterLists(this, [this](QQuickItem* list) {
//       return std::vector { connect(list, SIGNAL(contentYChanged()), this, SLOT(onMoved())) };
//   });
//   ... componentComplete(): m_lists->start();
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <functional>
#include <vector>

namespace kivo::widgets {

class OuterLists : public QObject {
    Q_OBJECT
public:
    // Links the owner to one list; the links are dropped when the lists are found again.
    using Follow = std::function<std::vector<QMetaObject::Connection>(QQuickItem* list)>;
    OuterLists(QQuickItem* root, Follow follow);
    ~OuterLists() override;

    // The first search, from the owner's componentComplete: nothing is followed before, and
    // changes under the root before it are not looked at.
    void start();
    // The lists followed since the last search, outermost first along each branch.
    std::vector<QQuickItem*> lists() const;

private:
    void schedule();
    void scan();
    void drop();

    QQuickItem* m_root;
    Follow m_follow;
    bool m_started = false;
    bool m_queued = false;
    std::vector<QPointer<QQuickItem>> m_lists;
    std::vector<QMetaObject::Connection> m_links;
};

// Whether the item is a Flickable (a ListView, a GridView, a Flickable itself).
bool isFlickable(const QQuickItem* item);
// Whether a Flickable is laid out or flicked across: a row of tabs or chips.
bool scrollsAcross(const QQuickItem* flickable);
// How far a Flickable is from its start (its contentY less the start of its extent).
double flickableDistance(const QQuickItem* flickable);

} // namespace kivo::widgets
