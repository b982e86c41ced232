import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme

// The 4 x 3 keypad of the call screen, always left to right; each key acts on press.
Grid {
    id: keys
    property bool glass: false
    property real keySize: 72
    signal pressed(string key)

    columns: 3
    columnSpacing: 22
    rowSpacing: 14
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    readonly property var keyList: [
        ["1", ""], ["2", "ABC"], ["3", "DEF"], ["4", "GHI"], ["5", "JKL"], ["6", "MNO"],
        ["7", "PQRS"], ["8", "TUV"], ["9", "WXYZ"], ["*", ""], ["0", "+"], ["#", ""]]

    Repeater {
        model: keys.keyList
        AbstractButton {
            id: key
            required property var modelData
            width: keys.keySize
            height: keys.keySize
            focusPolicy: Qt.NoFocus
            onPressedChanged: if (pressed) keys.pressed(modelData[0])
            Accessible.name: modelData[0]
            background: Item {
                KivoLens { anchors.fill: parent; circle: true; visible: keys.glass }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Qt.rgba(1, 1, 1, key.down ? 0.34 : 0.14)
                    Behavior on color { ColorAnimation { duration: key.down ? 40 : 300 } }
                }
            }
            contentItem: Column {
                anchors.centerIn: parent
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L10n.keypadPersian ? L10n.toPersianDigits(key.modelData[0]) : key.modelData[0]
                    color: "white"
                    font.family: KivoTheme.bodyFamily
                    font.pixelSize: 30
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: key.modelData[1] !== ""
                    text: key.modelData[1]
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.family: KivoTheme.latinFamily
                    font.pixelSize: 10
                    font.letterSpacing: 1.5
                }
            }
        }
    }
}
