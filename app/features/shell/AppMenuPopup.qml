pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme

// One menu of the title strip's menu bar: its items with their shortcuts, a divider above
// each group, disabled items greyed. Choosing an item closes the menu first.
T.Menu {
    id: menu
    objectName: "appMenu"
    // The menu's items as the menu model gives them.
    property var items: []
    signal chosen(int index)

    padding: 6
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
    implicitWidth: Math.max(220, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    background: PlainSurface {
        // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
        PressFloor {}
        radius: 10
        fill: KivoTheme.surfaceContainerHigh
        outline: KivoTheme.outlineVariant
        shadowColor: Qt.rgba(0, 0, 0, 0.2)
    }
    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let w = 0
            for (let i = 0; i < count; ++i) {
                const item = itemAtIndex(i)
                if (item)
                    w = Math.max(w, item.implicitWidth)
            }
            return w
        }
        model: menu.contentModel
        interactive: false
    }

    // One item per place, kept while the menu's texts and enabled states change.
    Instantiator {
        model: menu.items.length
        delegate: T.MenuItem {
            id: entry
            objectName: "menuItem"
            required property int index
            readonly property var itemData: menu.items[index] ?? ({label: "", shortcut: "", enabled: false, groupStart: false})
            enabled: itemData.enabled
            hoverEnabled: true
            Accessible.role: Accessible.MenuItem
            Accessible.name: itemData.label
            Accessible.description: itemData.shortcut
            topPadding: itemData.groupStart ? 9 : 0
            implicitHeight: 28 + topPadding
            readonly property string shortcutText: "\u2066" + itemData.shortcut + "\u2069"
            implicitWidth: labelMetrics.advanceWidth + keysMetrics.advanceWidth + 48
            TextMetrics { id: labelMetrics; text: entry.itemData.label; font: KivoTheme.bodySmall.font }
            TextMetrics { id: keysMetrics; text: entry.shortcutText; font: KivoTheme.bodySmall.font }
            onTriggered: menu.chosen(index)
            background: Item {
                Rectangle {
                    visible: entry.itemData.groupStart
                    y: 4
                    width: parent.width
                    height: 1
                    color: KivoTheme.outlineVariant
                }
                Rectangle {
                    y: entry.topPadding
                    width: parent.width
                    height: 28
                    radius: 6
                    color: KivoTheme.primary
                    opacity: entry.highlighted && entry.enabled ? 0.16 : 0
                }
            }
            contentItem: Item {
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.itemData.label
                    textFormat: Text.PlainText
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.onSurface
                    opacity: entry.enabled ? 1 : 0.4
                }
                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    // Shortcuts read left to right in both languages.
                    text: entry.shortcutText
                    textFormat: Text.PlainText
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.onSurfaceVariant
                    opacity: entry.enabled ? 1 : 0.4
                }
            }
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
