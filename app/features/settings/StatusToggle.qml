import QtQuick
import Kivo.Settings
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme

// One status of the sheet's row: a 56 px circle with the status glyph, its label below.
Item {
    id: toggle
    property string code
    property string label
    property string icon
    property color colour
    property bool selected: false
    signal pressed()

    implicitHeight: column.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: { L10n.language; return L10n.tr(label) }
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: toggle.pressed()
    Keys.onSpacePressed: toggle.pressed()
    Keys.onReturnPressed: toggle.pressed()

    Column {
        id: column
        width: parent.width
        spacing: 8
        Rectangle {
            id: circle
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 28
            color: toggle.selected ? toggle.colour : Qt.alpha(KivoTheme.palette.text, 0.08)
            border.width: 1
            border.color: toggle.selected ? Qt.rgba(1, 1, 1, 0.25) : Qt.alpha(KivoTheme.palette.text, 0.06)
            Behavior on color { ColorAnimation { duration: 220 } }
            SvgArt {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "qrc:/qt/qml/Kivo/Settings/icons/" + toggle.icon + ".svg"
                color: toggle.selected ? "white" : toggle.colour
                Behavior on color { ColorAnimation { duration: 220 } }
            }
        }
        KivoText {
            width: parent.width
            text: toggle.label
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            font.family: KivoTheme.bodyFamily
            font.pixelSize: KivoTheme.scaled(13)
            font.weight: toggle.selected ? Font.DemiBold : Font.Normal
            color: toggle.selected ? KivoTheme.palette.text : KivoTheme.palette.secondaryText
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: toggle.pressed()
    }
}
