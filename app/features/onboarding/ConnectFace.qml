import QtQuick
import Kivo.Widgets

// The surface under a control of the connect form: glass or plain by the liquid-glass look.
Item {
    id: face
    property real radius: 14

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: KivoGlass.useLiquidGlass ? glass : plain
    }
    Binding {
        target: loader.item
        property: "radius"
        value: face.radius
    }
    Component {
        id: glass
        LiquidPanel { amount: 0.12 }
    }
    Component {
        id: plain
        PlainPanel {}
    }
}
