#pragma once
// FloatingHeader: how tall the glass header floating over a page's body is, for the lists,
// pull-to-refresh and scroll bars inside that body, which keep their first row clear of it.
// GlassSection publishes one around its body; pages with a header of their own may too.
//
//   FloatingHeader { headerHeight: 60; ListView { topMargin: FloatingHeader.height + 8 } }
//
// FloatingHeader.height is 0 outside any FloatingHeader.
//
// A list that asks for the height keeps its first row below the header: a list at its top when
// its top margin changes (the header measured after the rows were laid out, as when the list's
// data was loaded before the section was made) stays at its top.
#include "ancestor_watch.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class FloatingHeaderAttached;

class FloatingHeader : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(kivo::widgets::FloatingHeaderAttached)
    Q_PROPERTY(qreal headerHeight READ headerHeight WRITE setHeaderHeight NOTIFY headerHeightChanged)
public:
    explicit FloatingHeader(QQuickItem* parent = nullptr)
        : QQuickItem(parent)
    {
    }
    qreal headerHeight() const { return m_height; }
    void setHeaderHeight(qreal h);
    static FloatingHeaderAttached* qmlAttachedProperties(QObject* object);

signals:
    void headerHeightChanged();

private:
    qreal m_height = 0;
};

class FloatingHeaderAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal height READ height NOTIFY heightChanged)
public:
    explicit FloatingHeaderAttached(QObject* object);
    qreal height() const;

signals:
    void heightChanged();

private slots:
    void keepListAtTop();

private:
    AncestorWatch* m_watch = nullptr;
    QMetaObject::Connection m_link;
    qreal m_topMargin = 0;
};

} // namespace kivo::widgets
