#pragma once
// HeaderCapsule: the scope through which a section header's glass capsule of actions offers
// itself to the filter menu. The header's actions view makes one around its capsule and draws
// the capsule from `active` (tint it) and `open` (hide it while a menu grows out of it); a
// FilterButton inside sets `active`, the menu sets `open`.
//
//   HeaderCapsule {
//       id: scope
//       capsule: box
//       contents: Component { Row { FilterButton { ... } } }
//       LiquidPanel { id: box; tint: scope.active ? accent : "transparent"; opacity: scope.open ? 0 : 1; ... }
//   }
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class HeaderCapsule : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The capsule's box: the menu's anchor while it is laid out.
    Q_PROPERTY(QQuickItem* capsule READ capsule WRITE setCapsule NOTIFY capsuleChanged)
    // Builds the capsule's row of actions again (drawn by the shut menu).
    Q_PROPERTY(QQmlComponent* contents READ contents WRITE setContents NOTIFY contentsChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY openChanged)
public:
    explicit HeaderCapsule(QQuickItem* parent = nullptr)
        : QQuickItem(parent)
    {
    }
    QQuickItem* capsule() const { return m_capsule; }
    void setCapsule(QQuickItem* item);
    QQmlComponent* contents() const { return m_contents; }
    void setContents(QQmlComponent* c);
    bool active() const { return m_active; }
    void setActive(bool on);
    bool open() const { return m_open; }
    void setOpen(bool on);

    // The capsule's rectangle in window coordinates when it is laid out, else empty.
    Q_INVOKABLE QRectF anchorRect() const;

signals:
    void capsuleChanged();
    void contentsChanged();
    void activeChanged();
    void openChanged();

private:
    QPointer<QQuickItem> m_capsule;
    QPointer<QQmlComponent> m_contents;
    bool m_active = false;
    bool m_open = false;
};

} // namespace kivo::widgets
