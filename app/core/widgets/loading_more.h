#pragma once
// The lists that show a LoadingMore row now, for the whole run: the shell asks whether the
// list that reached its end is still loading older rows.
#include <QHash>
#include <QObject>

namespace kivo::widgets {

class LoadingMoreLists : public QObject {
    Q_OBJECT
public:
    static LoadingMoreLists& instance();

    bool contains(const QObject* list) const { return m_rows.contains(list); }
    int size() const { return int(m_rows.size()); }
    // A row joined the list: counts at once.
    void enter(const QObject* list);
    // A row left the list: counts after the current frame, so a row that is rebuilt in
    // place does not make the list blink out.
    void leave(const QObject* list);

signals:
    void changed();

private:
    void drop(const QObject* list);
    QHash<const QObject*, int> m_rows;
};

} // namespace kivo::widgets
