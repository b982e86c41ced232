import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// An entry's label in a choice sheet, red when destructive, followed by a check mark when
// selected; centred in its row.
Item {
    id: root
    property string label
    property bool destructive: false
    property bool selected: false
    property real fontSize: 14
    property int weight: 400
    property real checkSize: fontSize + 2
    implicitHeight: text.implicitHeight

    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width)
        spacing: 8
        KivoText {
            id: text
            objectName: "label"
            width: Math.min(implicitWidth, root.width - (check.visible ? check.width + 8 : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font: KivoTheme.type(root.weight, color, root.fontSize, 1.2).font
            color: root.destructive ? "#ff3b30" : KivoTheme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        KivoIcon {
            id: check
            objectName: "check"
            visible: root.selected
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: root.checkSize
            color: KivoTheme.onSurface
        }
    }
}
