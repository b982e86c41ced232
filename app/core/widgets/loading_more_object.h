#pragma once
// For QML: LoadingMoreMark registers the list around it while it exists (LoadingMore.qml holds
// one); LoadingMoreLists tells whether a list shows a LoadingMore row:
//
//   readonly property bool loadingOlder: { LoadingMoreLists.revision; return LoadingMoreLists.inList(list) }
#include "ancestor_watch.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kivo::widgets {

class LoadingMoreMark : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The list it is registered with, or null.
    Q_PROPERTY(QQuickItem* list READ list NOTIFY listChanged)
    // Whether the row it marks (its parent) lies in its list's view; always without a list. A
    // list keeps its footer when it is scrolled out of sight, and a spinner that kept turning
    // there would have the whole window drawn again at every step.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
public:
    explicit LoadingMoreMark(QQuickItem* parent = nullptr);
    ~LoadingMoreMark() override;
    QQuickItem* list() const { return m_list; }
    bool shown() const { return m_shown; }

signals:
    void listChanged();
    void shownChanged();

private slots:
    void reposition();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void follow();
    void place();
    AncestorWatch* m_watch;
    QPointer<QQuickItem> m_list;
    std::vector<QMetaObject::Connection> m_moves;
    bool m_shown = true;
};

class LoadingMoreListsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LoadingMoreLists)
    QML_SINGLETON
    // Grows on every change of the set, for bindings to depend on.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
public:
    explicit LoadingMoreListsObject(QObject* parent = nullptr);
    static LoadingMoreListsObject* create(QQmlEngine*, QJSEngine*) { return new LoadingMoreListsObject; }
    int revision() const { return m_revision; }
    // Whether the list `item` is, or the list around it, shows a LoadingMore row.
    Q_INVOKABLE bool inList(QQuickItem* item) const;

signals:
    void changed();

private:
    int m_revision = 0;
};

} // namespace kivo::widgets
