import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Theme
import Kivo.Widgets

// One capsule or circle of the navigation bar: a glass lens under a soft shadow with the
// liquid-glass look, else the backdrop blurred under a translucent fill and a hairline. Given
// a `tap` function it is a button: a selection haptic, then the function.
Item {
    id: piece
    property bool liquidGlass: KivoGlass.useLiquidGlass
    property real radius: 28
    property string label: ""
    property var tap: null
    readonly property bool tappable: typeof tap === "function"
    signal haptic()
    default property alias content: body.data

    function activate() {
        if (!tappable)
            return
        haptic()
        tap()
    }

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.ignored: !tappable
    Accessible.onPressAction: activate()

    readonly property real shapeRadius: Math.min(radius, width / 2, height / 2)

    // Only the look in use is built: the frosted one holds the backdrop's layer while it lives.
    Loader {
        anchors.fill: parent
        sourceComponent: piece.liquidGlass ? glass : frosted
    }
    Component {
        id: glass
        Item {
            RectangularGlow {
                y: 8
                width: parent.width
                height: parent.height
                glowRadius: 12
                spread: 0
                color: "#1F000000"
                cornerRadius: piece.shapeRadius + glowRadius
            }
            KivoLens {
                anchors.fill: parent
                radius: piece.shapeRadius
                touch: piece.tappable
            }
        }
    }
    Component {
        id: frosted
        Item {
            FrostedBackdrop {
                anchors.fill: parent
                radius: piece.shapeRadius
                sigma: 22
                deepened: false
            }
            Rectangle {
                anchors.fill: parent
                radius: piece.shapeRadius
                color: KivoTheme.dark ? Qt.rgba(0x2C / 255, 0x2C / 255, 0x2E / 255, 0.82) : Qt.rgba(1, 1, 1, 0.8)
                border.width: 0.5
                border.color: KivoTheme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)
            }
        }
    }
    Item {
        id: body
        anchors.fill: parent
        clip: true
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        enabled: piece.tappable
        onTapped: piece.activate()
    }
}
