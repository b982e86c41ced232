import QtQuick
import Kivo.Theme
import Kivo.Widgets

// A window full of panels over a backdrop that moves every frame, so every frame renders
// the backdrop layer again and every lens samples it again.
Item {
    id: root
    width: 1280
    height: 800
    property int columns: 8
    property int rows: 6

    GlassBackdrop {
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#ff5f6d" }
                GradientStop { position: 0.5; color: "#ffc371" }
                GradientStop { position: 1; color: "#47c9ff" }
            }
        }
        Item {
            id: stripes
            width: parent.width + 72
            height: parent.height
            NumberAnimation on x { from: 0; to: -72; duration: 1000; loops: Animation.Infinite }
            Repeater {
                model: Math.ceil(stripes.width / 24)
                Rectangle {
                    required property int index
                    x: index * 24
                    width: 10
                    height: stripes.height
                    color: index % 2 ? "#1d1d3a" : "#ffffff"
                    opacity: 0.5
                }
            }
        }
    }

    Grid {
        anchors.fill: parent
        anchors.margins: 12
        columns: root.columns
        spacing: 12
        Repeater {
            model: root.columns * root.rows
            Loader {
                required property int index
                width: (root.width - 24 - (root.columns - 1) * 12) / root.columns
                height: (root.height - 24 - (root.rows - 1) * 12) / root.rows
                sourceComponent: KivoGlass.useLiquidGlass ? glass : plain
                Component {
                    id: glass
                    LiquidPanel { radius: 18; amount: index % 3 === 0 ? 0.4 : 0; blur: index % 2 ? 18 : -1; shadow: true }
                }
                Component {
                    id: plain
                    PlainPanel { radius: 18; shadow: true }
                }
            }
        }
    }
}
