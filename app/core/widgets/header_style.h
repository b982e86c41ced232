#pragma once
// GlassHeaderStyle: whether the section headers inside it are drawn in the liquid-glass
// style. The section page sets it around its header; headers read GlassHeaderStyle.liquid,
// which is false outside any GlassHeaderStyle.
//
//   GlassHeaderStyle { liquid: true; anchors.fill: parent; PanelHeader { title: "Calls" } }
#include "ancestor_watch.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class GlassHeaderStyleAttached;

class GlassHeaderStyle : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(kivo::widgets::GlassHeaderStyleAttached)
    Q_PROPERTY(bool liquid READ liquid WRITE setLiquid NOTIFY liquidChanged)
public:
    explicit GlassHeaderStyle(QQuickItem* parent = nullptr)
        : QQuickItem(parent)
    {
    }
    bool liquid() const { return m_liquid; }
    void setLiquid(bool on);
    static GlassHeaderStyleAttached* qmlAttachedProperties(QObject* object);

signals:
    void liquidChanged();

private:
    bool m_liquid = false;
};

class GlassHeaderStyleAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool liquid READ liquid NOTIFY liquidChanged)
public:
    explicit GlassHeaderStyleAttached(QObject* object);
    bool liquid() const;

signals:
    void liquidChanged();

private:
    AncestorWatch* m_watch = nullptr;
    QMetaObject::Connection m_link;
};

} // namespace kivo::widgets
