import QtQuick
import Kivo.Theme
import Kivo.Widgets

// One capsule or circle of the bottom bar: a glass lens with the liquid-glass look, else a
// frosted panel (the backdrop blurred under a translucent fill and a hairline).
Item {
    id: piece
    property real radius: 28
    default property alias content: body.data

    LiquidPanel {
        anchors.fill: parent
        visible: KivoGlass.useLiquidGlass
        radius: piece.radius
        shadow: true
    }
    Item {
        anchors.fill: parent
        visible: !KivoGlass.useLiquidGlass
        FrostedBackdrop {
            anchors.fill: parent
            radius: piece.radius
        }
        Rectangle {
            anchors.fill: parent
            radius: piece.radius
            color: KivoTheme.dark ? Qt.rgba(0x2C / 255, 0x2C / 255, 0x2E / 255, 0.82) : Qt.rgba(1, 1, 1, 0.8)
            border.width: 0.5
            border.color: KivoTheme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)
        }
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
