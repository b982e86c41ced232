import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Widgets
import Kivo.Theme

// The leading tile of a settings row: a 24 px squircle with a soft gradient and a hairline,
// holding a symbol of the kit's icon set, tinted with `color` or in the tile's greys.
Item {
    id: tile
    property string icon
    property color color: "transparent"
    property real scale: 0.6
    property real nudge: 0
    readonly property real side: 24
    readonly property bool tinted: color.a > 0

    width: side
    height: side
    implicitWidth: side
    implicitHeight: side

    RectangularGlow {
        visible: !KivoTheme.dark
        anchors.fill: body
        glowRadius: 1
        spread: 0
        color: "#14000000"
        cornerRadius: body.radius + glowRadius
    }
    Rectangle {
        id: body
        anchors.fill: parent
        radius: 0.26 * tile.side
        gradient: Gradient {
            GradientStop { position: 0; color: KivoTheme.dark ? "#232326" : "#ffffff" }
            GradientStop { position: 0.45; color: KivoTheme.dark ? "#141415" : "#f5f5f7" }
        }
        border.width: 0.5
        border.color: KivoTheme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)
        antialiasing: true
    }
    KivoIcon {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: tile.nudge * tile.side
        name: tile.icon
        size: tile.side * tile.scale
        color: tile.tinted ? Qt.tint(tile.color, Qt.rgba(1, 1, 1, 0.28)) : (KivoTheme.dark ? "#ffffff" : "#6e6e74")
        bottomColor: tile.tinted ? tile.color : (KivoTheme.dark ? "#b4b4ba" : "#3c3c41")
    }
}
