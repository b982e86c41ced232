import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// One round labelled button of the call screen: filled with a colour (end, answer), or white
// at 14 % (white while toggled) over glass; faded and inert without an action; pulsing orange
// while it warns.
AbstractButton {
    id: disc
    property string glyph
    property string label
    property bool glass: false
    property bool toggled: false
    property color fill: "transparent"
    property real diameter: 76
    property bool warning: false
    property point iconOffset: Qt.point(0, 0)
    property var tap: null

    readonly property bool coloured: fill.a > 0
    enabled: typeof tap === "function"
    opacity: enabled ? 1 : 0.4
    focusPolicy: Qt.NoFocus
    implicitWidth: diameter + 32
    implicitHeight: diameter + 8 + labelText.implicitHeight
    onClicked: if (typeof disc.tap === "function") disc.tap()
    Accessible.name: { L10n.language; return L10n.tr(disc.label) }
    Accessible.checkable: !coloured
    Accessible.checked: toggled

    background: null
    contentItem: Item {
        Item {
            id: circle
            width: disc.diameter
            height: disc.diameter
            anchors.horizontalCenter: parent.horizontalCenter
            scale: disc.warning ? pulse.grow : 1

            Rectangle {
                anchors.centerIn: parent
                width: parent.width + 4 + 36 * pulse.glow
                height: width
                radius: width / 2
                visible: disc.warning
                color: "transparent"
                border.color: Qt.rgba(1, 0.62, 0.04, 0.45 * pulse.glow)
                border.width: 2 + 16 * pulse.glow
                opacity: 0.6
            }
            KivoLens {
                anchors.fill: parent
                // The call screen is dark and draws its own background: the lens only fills.
                backdrop: null
                dark: true
                circle: true
                visible: disc.glass && !disc.coloured
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: disc.coloured ? disc.fill : disc.toggled ? "white" : Qt.rgba(1, 1, 1, 0.14)
                Behavior on color { ColorAnimation { duration: 220 } }
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "white"
                opacity: disc.pressed ? 0.2 : 0
                Behavior on opacity { NumberAnimation { duration: disc.pressed ? 40 : 300 } }
            }
            CallIcon {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: disc.iconOffset.x
                anchors.verticalCenterOffset: disc.iconOffset.y
                name: disc.glyph
                size: disc.diameter * 0.4
                color: disc.toggled && !disc.coloured ? "#16172E" : "white"
            }
        }
        Text {
            id: labelText
            textFormat: Text.PlainText
            anchors.top: circle.bottom
            anchors.topMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, disc.diameter + 32)
            horizontalAlignment: Text.AlignHCenter
            text: { L10n.language; return L10n.tr(disc.label) }
            font.family: KivoTheme.bodyFamily
            color: disc.warning ? "#FF9F0A" : Qt.rgba(1, 1, 1, 0.88)
            font.pixelSize: KivoTheme.scaled(13)
            font.weight: disc.warning ? Font.DemiBold : Font.Normal
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
        }
    }

    QtObject {
        id: pulse
        property real glow: 0
        readonly property real grow: 1 + 0.06 * glow
    }
    SequentialAnimation {
        running: disc.warning
        loops: Animation.Infinite
        NumberAnimation { target: pulse; property: "glow"; from: 0; to: 1; duration: 900; easing.type: Easing.InOutSine }
        NumberAnimation { target: pulse; property: "glow"; from: 1; to: 0; duration: 900; easing.type: Easing.InOutSine }
        onRunningChanged: if (!running) pulse.glow = 0
    }
}
