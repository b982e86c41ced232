import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kivo.Calls
import Kivo.L10n
import Kivo.Widgets

// The dial pad's call button: green when a call can go out, pale while the line connects
// (with a turning arc around it), grey when the line is offline.
AbstractButton {
    id: button
    property int lineState: DialPadModel.Ready
    property bool tappable: true
    property string glyph: "phone"
    property point iconOffset: Qt.point(0, 0)
    property string tooltip // English

    readonly property bool ready: lineState === DialPadModel.Ready
    readonly property bool connecting: lineState === DialPadModel.Connecting
    readonly property color green: "#34c759"

    width: 80
    height: 80
    focusPolicy: Qt.NoFocus
    objectName: "callButton"
    ToolTip.visible: hovered && tooltip !== ""
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr(tooltip) }
    Accessible.name: ToolTip.text

    background: Item {
        RectangularGlow {
            anchors.fill: parent
            anchors.topMargin: 3
            glowRadius: 6
            cornerRadius: width / 2 + glowRadius
            color: Qt.rgba(0.2, 0.78, 0.35, 0.35)
            opacity: button.ready && button.tappable ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: width / 2
            color: button.ready ? (button.tappable ? button.green : Qt.rgba(0.204, 0.78, 0.349, 0.4))
                 : button.connecting ? Qt.rgba(0.204, 0.78, 0.349, 0.45) : Qt.rgba(0.557, 0.557, 0.576, 0.45)
            Behavior on color { ColorAnimation { duration: 300 } }
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "black"
            opacity: button.down && button.ready && button.tappable ? 0.12 : 0
        }
        // The turning arc, 8 px outside the circle.
        Canvas {
            id: arc
            anchors.centerIn: parent
            width: parent.width + 22
            height: width
            opacity: button.connecting ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const c = width / 2
                const gradient = ctx.createConicalGradient(c, c, 0)
                gradient.addColorStop(0, "transparent")
                gradient.addColorStop(0.5, "transparent")
                gradient.addColorStop(0.97, button.green)
                gradient.addColorStop(1, button.green)
                ctx.strokeStyle = gradient
                ctx.lineWidth = 3
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.arc(c, c, c - 1.5, 0.12, 2 * Math.PI - 0.3 + 0.12, false)
                ctx.stroke()
            }
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1100
                loops: Animation.Infinite
                running: button.connecting && arc.visible
            }
        }
    }
    contentItem: Item {
        SvgArt {
            x: (parent.width - width) / 2 + button.iconOffset.x
            y: (parent.height - height) / 2 + button.iconOffset.y
            width: 34
            height: 34
            color: Qt.rgba(1, 1, 1, button.ready && button.tappable ? 1 : 0.75)
            // A name of this module's icons, or the address of another module's icon.
            source: button.glyph.indexOf(":") >= 0 ? button.glyph : "qrc:/qt/qml/Kivo/Calls/icons/" + button.glyph + ".svg"
        }
    }
}
