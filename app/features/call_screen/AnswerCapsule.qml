import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// One desktop answer or decline button: a stadium of its colour with an icon and a label;
// its key hint is its tooltip.
AbstractButton {
    id: capsule
    property bool glass: false
    property string glyph
    property string label
    property string keyHint
    property color fill
    property var tap: null

    implicitHeight: 56
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    onClicked: if (typeof capsule.tap === "function") capsule.tap()
    Accessible.name: { L10n.language; return L10n.tr(capsule.label) }
    ToolTip.visible: hovered && keyHint !== ""
    ToolTip.text: keyHint
    ToolTip.delay: 600

    HoverHandler { cursorShape: Qt.PointingHandCursor }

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
            color: capsule.fill
            opacity: capsule.hovered ? 0.95 : 0.8
            Behavior on opacity { NumberAnimation { duration: 160 } }
        }
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8
            CallIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: capsule.glyph
                size: 22
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: { L10n.language; return L10n.tr(capsule.label) }
                color: "white"
                font.family: KivoTheme.bodyFamily
                font.pixelSize: KivoTheme.scaled(16)
                font.weight: Font.DemiBold
            }
        }
    }
}
