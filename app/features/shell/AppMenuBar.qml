pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Shell
import Kivo.Theme
import Kivo.L10n

// The app's menus in the window's title strip: one small title per menu; a click opens it.
Row {
    id: bar
    objectName: "appMenuBar"
    required property AppMenuModel model
    property color ink: KivoTheme.onSurface
    spacing: 2
    LayoutMirroring.enabled: L10n.rightToLeft
    LayoutMirroring.childrenInherit: true

    // One title per menu, kept while a call changes what the menus offer: their texts and
    // enabled items follow in place. Made anew at every change of the call, the titles and their
    // menus cost hundreds of objects and thousands of bindings a call.
    Repeater {
        model: bar.model ? bar.model.menus.length : 0
        delegate: AbstractButton {
            id: title
            required property int index
            readonly property var menuData: bar.model.menus[index] ?? ({title: "", items: []})
            objectName: "menuTitle"
            height: 24
            leftPadding: 8
            rightPadding: 8
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            Accessible.name: menuData.title
            onClicked: menu.opened ? menu.close() : menu.open()
            background: Rectangle {
                radius: 6
                color: bar.ink
                opacity: menu.opened ? 0.12 : title.hovered ? 0.07 : 0
            }
            contentItem: Text {
                text: title.menuData.title
                textFormat: Text.PlainText
                font: KivoTheme.bodySmall.font
                color: bar.ink
                verticalAlignment: Text.AlignVCenter
            }
            AppMenuPopup {
                id: menu
                y: title.height + 4
                items: title.menuData.items
                onChosen: index => {
                    menu.close()
                    bar.model.trigger(title.index, index)
                }
            }
        }
    }
}
