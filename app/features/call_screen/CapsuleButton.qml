import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// A small glass capsule with an icon and a label ("Message", "Merge", "Swap").
AbstractButton {
    id: capsule
    property bool glass: false
    property string glyph
    property string label
    property var tap: null

    implicitHeight: 36
    implicitWidth: row.implicitWidth + 28
    focusPolicy: Qt.NoFocus
    onClicked: if (typeof capsule.tap === "function") capsule.tap()
    Accessible.name: { L10n.language; return L10n.tr(capsule.label) }

    background: Item {
        LiquidPanel {
            anchors.fill: parent
            // The call screen is dark and draws its own background: the lens only fills.
            backdrop: null
            dark: true
            radius: height / 2
            visible: capsule.glass
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            visible: !capsule.glass
            color: Qt.rgba(1, 1, 1, capsule.pressed ? 0.26 : 0.18)
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            CallIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: capsule.glyph
                size: 16
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: { L10n.language; return L10n.tr(capsule.label) }
                color: "white"
                font.family: KivoTheme.bodyFamily
                font.pixelSize: KivoTheme.scaled(14)
                font.weight: Font.DemiBold
            }
        }
    }
}
