#pragma once
// Follows an item's chain of parents and reports the nearest ancestor that passes a test,
// again whenever a link of the chain is re-parented: the kit's scopes (SectionScroll,
// GlassHeaderStyle, the list around a LoadingMore row) are found this way.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <functional>
#include <vector>

namespace kivo::widgets {

class AncestorWatch : public QObject {
    Q_OBJECT
public:
    using Test = std::function<bool(QQuickItem*)>;
    // With `includeSelf` the item itself may be the one found.
    AncestorWatch(QQuickItem* item, Test test, bool includeSelf = false, QObject* parent = nullptr);

    QQuickItem* found() const { return m_found; }
    // Looks again (the test's answer may have changed).
    void refresh();

signals:
    void foundChanged();

private:
    QPointer<QQuickItem> m_item;
    Test m_test;
    bool m_includeSelf;
    QPointer<QQuickItem> m_found;
    std::vector<QMetaObject::Connection> m_links;
};

} // namespace kivo::widgets
