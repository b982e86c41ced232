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

    Repeater {
        model: bar.model ? bar.model.menus : []
        delegate: AbstractButton {
            id: title
            required property var modelData
            required property int index
            objectName: "menuTitle"
            height: 24
            leftPadding: 8
            rightPadding: 8
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            Accessible.name: modelData.title
            onClicked: menu.opened ? menu.close() : menu.open()
            background: Rectangle {
                radius: 6
                color: bar.ink
                opacity: menu.opened ? 0.12 : title.hovered ? 0.07 : 0
            }
            contentItem: Text {
                text: title.modelData.title
                textFormat: Text.PlainText
                font: KivoTheme.bodySmall.font
                color: bar.ink
                verticalAlignment: Text.AlignVCenter
            }
            AppMenuPopup {
                id: menu
                y: title.height + 4
                items: title.modelData.items
                onChosen: index => {
                    menu.close()
                    bar.model.trigger(title.index, index)
                }
            }
        }
    }
}
