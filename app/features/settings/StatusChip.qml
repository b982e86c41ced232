import QtQuick
import Kivo.Settings
import Kivo.L10n
import Kivo.Theme

// A duration chip of the status sheet: a stadium with its label.
Rectangle {
    id: chip
    property string label
    property bool selected: false
    property color colour
    signal pressed()

    implicitWidth: text.implicitWidth + 28
    implicitHeight: text.implicitHeight + 18
    radius: height / 2
    color: selected ? Qt.alpha(colour, 0.22) : Qt.alpha(KivoTheme.palette.text, 0.08)
    Behavior on color { ColorAnimation { duration: 220 } }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: { L10n.language; return L10n.tr(label) }
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: chip.pressed()
    Keys.onSpacePressed: chip.pressed()
    Keys.onReturnPressed: chip.pressed()

    KivoText {
        id: text
        anchors.centerIn: parent
        text: chip.label
        font.family: KivoTheme.bodyFamily
        font.pixelSize: KivoTheme.scaled(13)
        font.weight: chip.selected ? Font.DemiBold : Font.Medium
        color: chip.selected ? KivoTheme.palette.text : KivoTheme.palette.secondaryText
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.pressed()
    }
}
