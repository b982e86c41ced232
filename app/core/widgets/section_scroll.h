#pragma once
// SectionScroll: wraps a section and tells the headers inside it whether its list has left
// the top; headers read it through the attached SectionScroll.scrolled and scroll the list
// back with SectionScroll.toTop().
//
//   SectionScroll {
//       section: "calls"              // another value clears `scrolled`
//       anchors.fill: parent
//       ListView { ... }              // the list: any Flickable below, not inside another
//       PanelHeader { title: "Calls" }
//   }
//
// The lists followed are the outermost vertical Flickables below it; a list nested in a list
// (a row of chips, say) never changes `scrolled`.
#include "ancestor_watch.h"
#include "outer_lists.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class SectionScrollAttached;

class SectionScroll : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(kivo::widgets::SectionScrollAttached)
    Q_PROPERTY(QVariant section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool scrolled READ scrolled NOTIFY scrolledChanged)
public:
    explicit SectionScroll(QQuickItem* parent = nullptr);

    QVariant section() const { return m_section; }
    void setSection(const QVariant& section);
    bool scrolled() const { return m_scrolled; }
    // Scrolls the list that last reported a scroll back to its top; nothing before any did.
    Q_INVOKABLE void toTop();

    static SectionScrollAttached* qmlAttachedProperties(QObject* object);

signals:
    void sectionChanged();
    void scrolledChanged();

protected:
    void componentComplete() override;

private slots:
    void onListMoved();

private:
    void setScrolled(bool on);

    QVariant m_section;
    bool m_scrolled = false;
    QPointer<QQuickItem> m_last;
    OuterLists* m_lists;
};

class SectionScrollAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // The nearest SectionScroll around the item, or null.
    Q_PROPERTY(kivo::widgets::SectionScroll* scope READ scope NOTIFY scopeChanged)
    // Its scrolled flag; false without one.
    Q_PROPERTY(bool scrolled READ scrolled NOTIFY scrolledChanged)
public:
    explicit SectionScrollAttached(QObject* object);
    SectionScroll* scope() const;
    bool scrolled() const { return scope() && scope()->scrolled(); }
    // Scrolls the section's list to its top; nothing without a SectionScroll.
    Q_INVOKABLE void toTop();

signals:
    void scopeChanged();
    void scrolledChanged();

private:
    AncestorWatch* m_watch = nullptr;
    QMetaObject::Connection m_link;
};

// Scrolls a Flickable back to its start: a long way jumps to 1.2 viewports first, then
// 400 ms with an ease-out cubic curve. A drag by the user stops it.
void scrollFlickableToTop(QQuickItem* flickable);

} // namespace kivo::widgets
