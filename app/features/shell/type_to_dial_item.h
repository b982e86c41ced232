#pragma once
// Type-to-dial for QML: while it is in a window, it sees every key press of that window before
// the focused item does and sends dial characters to the dial pad (see type_to_dial.h).
//
//   TypeToDial { anchors.fill: parent; HomeShell { ... } }
#include "type_to_dial.h"

#include "core/state/container.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <memory>
#include <vector>
#include <QtQml/qqmlregistration.h>

namespace kivo::shell {

class TypeToDialItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TypeToDial)
public:
    explicit TypeToDialItem(QQuickItem* parent = nullptr);

    // The focused item is an editable text or lies inside one.
    static bool isTextField(const QQuickItem* focused);
    // The focused item sits in a pop-up or on a page that a stack could pop.
    static bool canPopRoute(const QQuickItem* focused);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    bool handle(QKeyEvent* event);
    // Hands the key to the focused item and its parents; whether one of them took it.
    bool offerToFocused(QKeyEvent* event);
    void dialLater(const QString& character);
    void release();

    state::Container* m_container;
    QPointer<QQuickWindow> m_window;
    // Key presses that came while a dial character waited for the dial pad, in the order
    // typed; they go to the window once that character is in.
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
    bool m_waiting = false;
};

} // namespace kivo::shell
