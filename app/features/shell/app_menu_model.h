#pragma once
// The menus and shortcuts for QML: the title strip's menu and the application-wide shortcuts
// both read `menus` and run an item through `trigger`. Built again, with new titles and
// enabled states, whenever the current call or the language changes; `menusChanged` only when
// something shown did. The number of menus and of their items never changes, so views make
// one title and one item per place and let them follow the texts:
//
//   Repeater { model: menuModel.menus.length }   // menus: [{title, items: [{label, shortcut, enabled, groupStart}]}]
//   menuModel.trigger(menuIndex, itemIndex)
#include "app_commands.h"

#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::shell {

class AppMenuModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList menus READ menus NOTIFY menusChanged)
    // [{menu, item, sequence}] of every item with a key; the same for the model's whole life.
    Q_PROPERTY(QVariantList keyedItems READ keyedItems CONSTANT)
public:
    explicit AppMenuModel(QObject* parent = nullptr);
    // Tests give their own container.
    AppMenuModel(state::Container* container, QObject* parent = nullptr);

    QVariantList menus() const { return m_shown; }
    QVariantList keyedItems() const { return m_keyed; }
    // Runs the item when it is enabled; false when it did nothing.
    Q_INVOKABLE bool trigger(int menu, int item);

Q_SIGNALS:
    void menusChanged();

private:
    void rebuild();

    QList<Menu> m_menus;
    QVariantList m_shown;
    QVariantList m_keyed;
};

} // namespace kivo::shell
