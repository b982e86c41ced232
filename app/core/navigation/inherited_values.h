#pragma once
// Values the shell places above the section views, found by looking up the item tree.
//
//   FloatingNav { clearance: bar.height; SectionList { bottomMargin: FloatingNav.clearance } }
//   CallShownElsewhere { PhonePanel { showsCall: !CallShownElsewhere.above } }
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace kivo::navigation {

class FloatingNavAttached;

// How much of the bottom of the content floating chrome covers; scrolling lists add this much
// room after their last row.
class FloatingNav : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(FloatingNavAttached)
    Q_PROPERTY(qreal clearance READ clearance WRITE setClearance NOTIFY clearanceChanged)
public:
    explicit FloatingNav(QQuickItem* parent = nullptr);
    qreal clearance() const { return m_clearance; }
    void setClearance(qreal value);
    static FloatingNavAttached* qmlAttachedProperties(QObject* object);

Q_SIGNALS:
    void clearanceChanged();

private:
    qreal m_clearance = 0;
};

// FloatingNav.clearance of any item: the nearest FloatingNav's above it, 0 without one.
// Follows changes of the value and of the item's place in the tree.
class FloatingNavAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal clearance READ clearance NOTIFY clearanceChanged)
public:
    explicit FloatingNavAttached(QObject* object);
    qreal clearance() const;

Q_SIGNALS:
    void clearanceChanged();

private:
    void resolve();
    void announce();

    QPointer<QQuickItem> m_item;
    QPointer<FloatingNav> m_nav;
    std::vector<QMetaObject::Connection> m_watch;
    qreal m_last = 0;
};

class CallShownElsewhereAttached;

// A marker without data: a phone panel under it shows the dial pad, because the shell draws
// the current call somewhere else.
class CallShownElsewhere : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(CallShownElsewhereAttached)
public:
    explicit CallShownElsewhere(QQuickItem* parent = nullptr);
    static CallShownElsewhereAttached* qmlAttachedProperties(QObject* object);
};

// CallShownElsewhere.above: looked up once, when first read; the marker never asks anyone to
// look again.
class CallShownElsewhereAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool above READ above CONSTANT)
public:
    explicit CallShownElsewhereAttached(QObject* object);
    bool above() const;

private:
    QPointer<QQuickItem> m_item;
    mutable std::optional<bool> m_above;
};

} // namespace kivo::navigation
